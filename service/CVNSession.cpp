#include "service/CVNSession.h"

#include "CVNCommonTools/LogManager.h"
#include "connection/ConnProviderSqlite.h"
#include "connection/ConnectionI.h"
#include "service/CVNService.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"

#include <algorithm>
#include <iostream>

namespace CorvaneSpace {

CVNSession::CVNSession(ConnectionI* connection) : _pConn(connection) {}

CVNSession::~CVNSession() {
    for (dataManager* manager : _managers) {
        manager->_pSession = nullptr;
    }
    _managers.clear();
    if (_pService != nullptr) {
        _pService->detachSession(this);
        _pService = nullptr;
    }
    // The provider does the releasing, so it must outlive the connection's return.
    if (_pConnProvider != nullptr) {
        _pConnProvider->releaseConnection(_pConn);
        delete _pConnProvider;
        _pConnProvider = nullptr;
    }
}

// No separator is added, so a piece without its ";" would run into the next one. Even an empty
// string counts as pending, and the next commit then opens a transaction for it.
void CVNSession::addSqlStr(std::string sql) {
    _sqlStr += sql;
    _sqlState = 1;
}

ResultMsg CVNSession::commit() {
    ResultMsg result;
    if (_sqlState != 1) {
        return result;
    }
    // The batch leaves the buffer here, whatever the outcome, and is held
    // only once: the echo, the run and a failure's message all read it, and
    // its memory goes when the commit ends.
    std::string batch = std::move(_sqlStr);
    _sqlStr.clear();
    _sqlState = 2;

    if (_pConn == nullptr) {
        result.code = 1;
        result.msg = "_pConn = NULL !";
    } else {
        ResultMsg begun = _pConn->beginTransaction();
        if (begun.code != 0) {
            result = std::move(begun);  // nothing runs without its transaction
        } else {
            std::cout << batch << std::endl;
            result = _pConn->execute(batch);
            if (result.code != 0) {
                _pConn->rollback();
            } else {
                ResultMsg committed = _pConn->commit();
                if (committed.code != 0) {
                    _pConn->rollback();
                    result = std::move(committed);
                }
            }
        }
    }

    if (result.code != 0) {
        result.msg.append(" SQL:").append(batch);
        CVNService::libraryLogger()->appendError("CVNSession::commit():" + batch, result.msg);
    }
    return result;
}

ResultMsg CVNSession::createInstanceDataManager(InstanceDataManager*& manager, int loadCache) {
    ResultMsg result;
    // The pointer's old value is read, so the caller must set it to null beforehand.
    if (manager != nullptr) {
        result.code = 1;
        return result;
    }
    manager = new InstanceDataManager(this, loadCache);
    return result;
}

ResultMsg CVNSession::createMetaDataManager(MetaDataManager*& manager) {
    if (manager != nullptr) {
        delete manager;
    }
    manager = new MetaDataManager(this);
    return ResultMsg();
}

ConnectionI* CVNSession::getPConnection() { return _pConn; }

CVNService* CVNSession::getPService() { return _pService; }

void CVNSession::setPConnProvider(ConnProviderSqlite* provider) { _pConnProvider = provider; }

void CVNSession::setPService(CVNService* service) {
    if (_pService == service) {
        return;
    }
    // The old service must drop this session first, or its destructor would later null a _pService
    // that names the new one.
    if (_pService != nullptr) {
        _pService->detachSession(this);
    }
    _pService = service;
    if (_pService != nullptr) {
        _pService->attachSession(this);
    }
}

void CVNSession::attachManager(dataManager* manager) { _managers.push_back(manager); }

// A manager that is not listed changes nothing.
void CVNSession::detachManager(dataManager* manager) {
    _managers.erase(std::remove(_managers.begin(), _managers.end(), manager), _managers.end());
}

}  // namespace CorvaneSpace
