#include "service/internal/QueryRead.h"

#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/internal/SessionStatement.h"

namespace CorvaneSpace {
namespace queryread {

bool readRowsWhile(CVNSession& session, const std::string& sql, ResultMsg& result,
                   const std::function<bool(const ResultSetI&)>& onRow) {
    SessionStatement statement(session);
    if (!statement.isOpen()) {
        return false;
    }
    statement->setSql(sql);
    ResultSetI* rows = nullptr;
    result = statement->executeQuery(rows);
    if (rows != nullptr) {
        while (rows->next()) {
            if (!onRow(*rows)) {
                break;
            }
        }
        statement->releaseResultSet(rows);
    }
    return true;
}

bool readRows(CVNSession& session, const std::string& sql, ResultMsg& result,
              const std::function<void(const ResultSetI&)>& onRow) {
    return readRowsWhile(session, sql, result, [&onRow](const ResultSetI& row) {
        onRow(row);
        return true;
    });
}

ResultMsg readRows(CVNSession& session, const std::string& sql, const std::function<void(const ResultSetI&)>& onRow) {
    ResultMsg result;
    readRows(session, sql, result, onRow);
    return result;
}

}  // namespace queryread
}  // namespace CorvaneSpace
