#ifndef SERVICE_CVNSERVICE_H
#define SERVICE_CVNSERVICE_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"

#include <string>
#include <vector>

namespace CorvaneSpace {

class CVNSession;
class LogManager;
struct ServiceSettings;

// The entry of the data service: holds the settings (the metadata library
// path), opens sessions on database files and owns, shared with every other
// service of the process, the process-wide log manager.
//
// Deleting a service leaves the sessions it opened working, but without a
// service: their getPService() is null from then on.
class CVN_EXPORT CVNService {
public:
    // Creates the settings and installs a new process-wide log manager in
    // mode 2 (in place of any that exists) and writes its header.
    CVNService();
    // Deletes the settings and the process-wide log manager.
    ~CVNService();

    CVNService(const CVNService&) = delete;
    CVNService& operator=(const CVNService&) = delete;

    // The process-wide log manager, created (with its header) when there is
    // none. A log manager handed out here stays valid until the process ends,
    // even after a service deletes or replaces it; the library itself no
    // longer writes to it then.
    static LogManager* GetLogger();

    // Code 0, empty msg; nothing else.
    ResultMsg initial();

    // Opens a connection on path. When one comes, session receives a new
    // session on it (the value session had is ignored, not deleted); when
    // none comes, session keeps its value. A failure gives the provider's
    // code, the message " pConnProvider1->createConnection() 失败" and an
    // error line in the log.
    ResultMsg createSession(std::string path, CVNSession*& session);

    // For the library's own use: the settings record.
    const ServiceSettings* getPSettings() const;

private:
    friend class CVNSession;

    // The log manager the library writes to itself; unlike GetLogger it does
    // not count as handed out.
    static LogManager* libraryLogger();

    void attachSession(CVNSession* session);
    void detachSession(CVNSession* session);

    ServiceSettings* _pSettings;
    // The sessions whose _pService is this service.
    std::vector<CVNSession*> _sessions;

    static LogManager* _pLogManager;
};

}  // namespace CorvaneSpace

#endif
