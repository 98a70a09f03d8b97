#ifndef SERVICE_DATAMANAGER_H
#define SERVICE_DATAMANAGER_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"

namespace CorvaneSpace {

class CVNSession;

// Base of the data managers: the session a manager works on, which it does
// not own. When that session is deleted (through any manager, or by the
// application) the pointer becomes null.
class CVN_EXPORT dataManager {
public:
    explicit dataManager(CVNSession* session);
    // A copy works on the same session.
    dataManager(const dataManager& other);
    dataManager& operator=(const dataManager& other);
    virtual ~dataManager();

    CVNSession* getPSession();
    // Deletes the session, which hands its connection back; every manager on
    // it is left without a session. Code 0 in every case.
    ResultMsg deletePSession();

protected:
    CVNSession* _pSession;

private:
    friend class CVNSession;

    // Moves this manager to another session's list of managers.
    void workOn(CVNSession* session);
};

}  // namespace CorvaneSpace

#endif
