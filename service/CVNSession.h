#ifndef SERVICE_CVNSESSION_H
#define SERVICE_CVNSESSION_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"

#include <string>
#include <vector>

namespace CorvaneSpace {

class ConnectionI;
class ConnProviderSqlite;
class CVNService;
class InstanceDataManager;
class MetaDataManager;
class dataManager;

// One open database: a connection of the connection library and a buffer of
// SQL statements that commit() runs as one transaction.
//
// A session made by CVNService::createSession owns the provider of its
// connection and hands the connection back when it is deleted; a session
// that an application constructs on its own connection releases nothing.
// Deleting a session leaves the managers that work on it without a session
// (their getPSession() is null), so they answer "_pSession = NULL !".
class CVNSession {
public:
    CVN_EXPORT explicit CVNSession(ConnectionI* connection);
    CVN_EXPORT ~CVNSession();

    CVNSession(const CVNSession&) = delete;
    CVNSession& operator=(const CVNSession&) = delete;

    // Appends sql to the buffer as it is (every statement the library
    // appends ends with ";") and marks statements as pending.
    CVN_EXPORT void addSqlStr(std::string sql);

    // Runs the pending statements as one transaction and empties the buffer,
    // whatever the outcome. Nothing pending: code 0, empty msg, the
    // connection untouched. Success: code 0 and the values the statements
    // selected, each followed by ";". Failure (of the transaction's begin,
    // of a statement or of the commit): that code, its message followed by
    // " SQL:" and the batch, everything rolled back, and an error line in the
    // log. Inside a transaction scope opened on the connection beforehand
    // the commit is a savepoint of that scope.
    CVN_EXPORT ResultMsg commit();

    // An occupied pointer is refused with code 1 and keeps its value;
    // otherwise it receives a new manager on this session.
    CVN_EXPORT ResultMsg createInstanceDataManager(InstanceDataManager*& manager, int loadCache);
    // Deletes the manager that the pointer holds, if any, and gives it a new
    // manager on this session.
    CVN_EXPORT ResultMsg createMetaDataManager(MetaDataManager*& manager);

    // For the library's own use.
    ConnectionI* getPConnection();
    // Null for a session that an application constructed itself, and once
    // the service that opened it has been deleted.
    CVNService* getPService();
    // The session takes ownership of the provider.
    void setPConnProvider(ConnProviderSqlite* provider);
    void setPService(CVNService* service);

private:
    friend class CVNService;
    friend class dataManager;

    void attachManager(dataManager* manager);
    void detachManager(dataManager* manager);

    ConnectionI* _pConn;
    ConnProviderSqlite* _pConnProvider = nullptr;
    CVNService* _pService = nullptr;
    int _sqlState = 2;  // 2 nothing pending, 1 statements pending
    std::string _sqlStr;
    // The managers whose _pSession is this session.
    std::vector<dataManager*> _managers;
};

}  // namespace CorvaneSpace

#endif
