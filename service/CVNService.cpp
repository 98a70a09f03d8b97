#include "service/CVNService.h"

#include "CVNCommonTools/LogManager.h"
#include "connection/ConnProviderSqlite.h"
#include "service/CVNSession.h"
#include "service/ServiceSettings.h"

#include <algorithm>
#include <memory>

namespace CorvaneSpace {

LogManager* CVNService::_pLogManager = nullptr;

namespace {

// Whether the current process-wide log manager has been given to a caller of
// GetLogger, who may still hold it.
bool currentLoggerHandedOut = false;

// Log managers that the library stopped using while a caller of GetLogger
// may still use them; they stay until the process ends. The list itself is
// never destroyed: a service with static storage may retire a log manager
// during exit, after a static list would already be gone.
std::vector<std::unique_ptr<LogManager>>& retiredLoggers() {
    static auto* retired = new std::vector<std::unique_ptr<LogManager>>;
    return *retired;
}

// Stops the library's use of a log manager: frees it unless it was handed out.
void retireLogger(LogManager* logger) {
    if (logger == nullptr) {
        return;
    }
    if (currentLoggerHandedOut) {
        retiredLoggers().emplace_back(logger);
    } else {
        delete logger;
    }
    currentLoggerHandedOut = false;
}

}  // namespace

CVNService::CVNService() : _pSettings(new ServiceSettings) {
    retireLogger(_pLogManager);
    _pLogManager = new LogManager(2);
    _pLogManager->writeHeader();
}

CVNService::~CVNService() {
    for (CVNSession* session : _sessions) {
        session->_pService = nullptr;
    }
    _sessions.clear();
    delete _pSettings;
    _pSettings = nullptr;
    if (_pLogManager != nullptr) {
        retireLogger(_pLogManager);
        _pLogManager = nullptr;
    }
}

LogManager* CVNService::libraryLogger() {
    if (_pLogManager == nullptr) {
        _pLogManager = new LogManager(2);
        _pLogManager->writeHeader();
    }
    return _pLogManager;
}

LogManager* CVNService::GetLogger() {
    LogManager* logger = libraryLogger();
    currentLoggerHandedOut = true;
    return logger;
}

ResultMsg CVNService::initial() { return ResultMsg(); }

ResultMsg CVNService::createSession(std::string path, CVNSession*& session) {
    ResultMsg result;
    ConnProviderSqlite* provider = new ConnProviderSqlite(path);
    ConnectionI* connection = nullptr;
    result.code = provider->createConnection(connection);
    if (connection != nullptr) {
        session = new CVNSession(connection);
        session->setPConnProvider(provider);
        session->setPService(this);
    } else {
        delete provider;  // no session owns it
    }
    if (result.code != 0) {
        result.msg = " pConnProvider1->createConnection() 失败";
        libraryLogger()->appendError("CVNService::createSession() " + path, result.msg);
    }
    return result;
}

const ServiceSettings* CVNService::getPSettings() const { return _pSettings; }

void CVNService::attachSession(CVNSession* session) { _sessions.push_back(session); }

void CVNService::detachSession(CVNSession* session) {
    _sessions.erase(std::remove(_sessions.begin(), _sessions.end(), session), _sessions.end());
}

}  // namespace CorvaneSpace
