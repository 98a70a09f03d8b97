// The blob operations of InstanceDataManager: they go to a statement of the
// session's connection at once, outside the session's buffer.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/Logger.h"
#include "connection/ConnectionI.h"
#include "connection/StatementI.h"
#include "service/CVNSession.h"

namespace CorvaneSpace {

ResultMsg InstanceDataManager::getIBlobTableData(std::string table, std::string column, int rowId, double*& data,
                                                 int& count) {
    std::shared_ptr<Logger> logger = Logger::getInstance();
    logger->log(Debug, "RUN: InstanceDataManager::getIBlobTableData()");
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = "_pSession = NULL !";
        logger->log(Error, "InstanceDataManager::getIBlobTableData():_pSession = NULL !");
        return result;
    }
    ConnectionI* connection = _pSession->getPConnection();
    StatementI* statement = nullptr;
    if (connection != nullptr) {
        connection->createStatement(statement);
    }
    if (statement != nullptr) {
        result = statement->getIBlobTableData(table, column, rowId, data, count);
        if (result.code != 0) {
            logger->log(Error, "InstanceDataManager::getIBlobTableData():pStmt->getIBlobTableData() 失败 !");
            result.msg = "pStmt->getIBlobTableData() 失败 !";
        }
        connection->releaseStatement(statement);
    }
    logger->log(Debug, "RUN_END: InstanceDataManager::getIBlobTableData()");
    return result;
}

ResultMsg InstanceDataManager::updateIBlobTableData(std::string table, std::string column, double* data, int count,
                                                    int rowId) {
    std::shared_ptr<Logger> logger = Logger::getInstance();
    logger->log(Debug, "RUN: InstanceDataManager::updateIBlobTableData()");
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = "_pSession = NULL !";
        logger->log(Error, "InstanceDataManager::updateIBlobTableData():_pSession = NULL !");
        return result;
    }
    ConnectionI* connection = _pSession->getPConnection();
    StatementI* statement = nullptr;
    if (connection != nullptr) {
        connection->createStatement(statement);
    }
    if (statement != nullptr) {
        result.code = statement->updateIBlobTableData(table, column, data, count, rowId);
        if (result.code != 0) {
            logger->log(Error, "InstanceDataManager::updateIBlobTableData():pStmt->updateIBlobTableData() 失败 !");
            result.msg = "pStmt->updateIBlobTableData() 失败 !";
        }
        connection->releaseStatement(statement);
    }
    logger->log(Debug, "RUN_END: InstanceDataManager::updateIBlobTableData()");
    return result;
}

}  // namespace CorvaneSpace
