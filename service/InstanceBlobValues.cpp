// The blob operations of InstanceDataManager: they go to a statement of the
// session's connection at once, outside the session's buffer.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/Logger.h"
#include "connection/StatementI.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/SessionStatement.h"

#include <functional>

namespace CorvaneSpace {
namespace {

// Runs one blob call of the statement named operation on a statement of
// the session's connection, between the log lines both operations write.
// A failed call keeps its code with the message "pStmt-><operation>() 失败 !";
// with no statement the result is code 0 with an empty message.
ResultMsg runBlobCall(CVNSession* session, const std::string& operation,
                      const std::function<ResultMsg(StatementI&)>& call) {
    std::shared_ptr<Logger> logger = Logger::getInstance();
    const std::string method = "InstanceDataManager::" + operation + "()";
    logger->log(Debug, "RUN: " + method);
    if (session == nullptr) {
        logger->log(Error, method + ":_pSession = NULL !");
        return answers::noSession();
    }
    ResultMsg result;
    {
        SessionStatement statement(*session);
        if (statement.isOpen()) {
            result = call(*statement);
            if (result.code != 0) {
                const std::string failure = "pStmt->" + operation + "() 失败 !";
                logger->log(Error, method + ":" + failure);
                result.msg = failure;
            }
        }
    }
    logger->log(Debug, "RUN_END: " + method);
    return result;
}

}  // namespace

ResultMsg InstanceDataManager::getIBlobTableData(std::string table, std::string column, int rowId, double*& data,
                                                 int& count) {
    return runBlobCall(_pSession, "getIBlobTableData", [&](StatementI& statement) {
        return statement.getIBlobTableData(table, column, rowId, data, count);
    });
}

ResultMsg InstanceDataManager::updateIBlobTableData(std::string table, std::string column, double* data, int count,
                                                    int rowId) {
    return runBlobCall(_pSession, "updateIBlobTableData", [&](StatementI& statement) {
        ResultMsg result;
        result.code = statement.updateIBlobTableData(table, column, data, count, rowId);
        return result;
    });
}

}  // namespace CorvaneSpace
