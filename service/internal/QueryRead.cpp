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

void walkRecords(ResultSetI& rows, ResultMsg& result, const std::function<ResultMsg(const ResultSetI&)>& onRow) {
    ResultMsg refused;
    walkRows(rows, result, [&](const ResultSetI& row) {
        refused = onRow(row);
        return refused.code == 0;
    });
    if (refused.code != 0) {
        result = std::move(refused);
    }
}

namespace {

// Runs sql on a statement of its own and hands its result set, when one
// came, to walk; returns and sets result as readRowsWhile.
bool runQuery(CVNSession& session, const std::string& sql, ResultMsg& result,
              const std::function<void(ResultSetI&)>& walk) {
    SessionStatement statement(session);
    if (!statement.isOpen()) {
        return false;
    }
    statement->setSql(sql);
    ResultSetI* rows = nullptr;
    result = statement->executeQuery(rows);
    if (rows != nullptr) {
        walk(*rows);
        statement->releaseResultSet(rows);
    }
    return true;
}

}  // namespace

bool readRowsWhile(CVNSession& session, const std::string& sql, ResultMsg& result,
                   const std::function<bool(const ResultSetI&)>& onRow) {
    return runQuery(session, sql, result, [&](ResultSetI& rows) { walkRows(rows, result, onRow); });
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

bool readRecords(CVNSession& session, const std::string& sql, ResultMsg& result,
                 const std::function<ResultMsg(const ResultSetI&)>& onRow) {
    return runQuery(session, sql, result, [&](ResultSetI& rows) { walkRecords(rows, result, onRow); });
}

ResultMsg readRecords(CVNSession& session, const std::string& sql,
                      const std::function<ResultMsg(const ResultSetI&)>& onRow) {
    ResultMsg result;
    readRecords(session, sql, result, onRow);
    return result;
}

}  // namespace queryread
}  // namespace CorvaneSpace
