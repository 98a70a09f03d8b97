/*
 * Runs one query and feeds its rows to a callback. Both readRows forms narrow down to
 * readRowsWhile, which owns the statement and leaves the walking to walkRows.
 */
#include "service/internal/QueryRead.h"

#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/internal/SessionStatement.h"

#include <utility>

namespace CorvaneSpace {
namespace queryread {

void walkRows(ResultSetI& rows, ResultMsg& result, const std::function<bool(const ResultSetI&)>& onRow) {
    while (rows.next()) {
        if (!onRow(rows)) {
            return;  // stopped by the reader, not by the rows
        }
    }
    // next() says false at the end of the rows and on a failure alike.
    ResultMsg status = rows.status();
    // Only a failure overwrites result, so the answer executeQuery gave survives a clean end of
    // the rows.
    if (status.code != 0) {
        result = std::move(status);
    }
}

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
        walkRows(*rows, result, onRow);
        statement->releaseResultSet(rows);
    }
    // True means that a statement was there, not that the query succeeded; callers still have to
    // check result.code.
    return true;
}

bool readRows(CVNSession& session, const std::string& sql, ResultMsg& result,
              const std::function<void(const ResultSetI&)>& onRow) {
    // The wrapper returns true for each row, so this walk ends only with the rows themselves.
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
