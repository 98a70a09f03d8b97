/*
 * Wraps one sqlite3 handle, which its statements share along with the cache of blob reads. open
 * hands out a connection only after a first query has succeeded. Nested scopes are tracked in
 * depth_: 0 is none, 1 the transaction itself, and higher levels are savepoints. SQLite can end a
 * transaction on its own, so the scope methods also ask the handle whether one is still open.
 * execute runs whole batches and does not touch depth_.
 */
#include "connection/SqliteConnection.h"

#include <algorithm>

namespace CorvaneSpace {

using sqlite_support::StmtPtr;
using sqlite_support::failure;
using sqlite_support::sqliteFailure;

int SqliteConnection::open(const std::string& nativePath,
                           std::unique_ptr<SqliteConnection>& connection) {
    connection.reset();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);  // a handle may come back even on failure
        // The low byte is the primary code: the extended I/O error 3850 becomes 10.
        return rc & 0xFF;
    }
    // From here on the early return closes the handle through opened; stmt, declared later, is
    // finalised before that.
    std::unique_ptr<SqliteConnection> opened(new SqliteConnection(db));
    // Set before the first query, so that even this one waits for a lock held elsewhere.
    sqlite3_busy_timeout(db, BusyTimeoutMs);

    // SQLite opens lazily: reading the schema is what makes a missing file
    // appear and a file that is not a database fail.
    StmtPtr stmt;
    rc = sqlite_support::prepare(db, "SELECT count(*) FROM sqlite_master", stmt);
    if (rc == SQLITE_OK) {
        // count(*) yields one row even for an empty schema, so a row is the success case here.
        rc = sqlite3_step(stmt.get());
        rc = (rc == SQLITE_ROW) ? SQLITE_OK : rc;
    }
    if (rc != SQLITE_OK) {
        return rc & 0xFF;
    }
    connection = std::move(opened);
    return SQLITE_OK;
}

SqliteConnection::SqliteConnection(sqlite3* db) : db_(db) {}

SqliteConnection::~SqliteConnection() {
    // Every prepared statement is finalised before the database closes; an
    // open transaction is rolled back by the close.
    statements_.clear();
    blobReads_.clear();
    sqlite3_close_v2(db_);
}

int SqliteConnection::createStatement(StatementI*& statement) {
    statements_.push_back(std::make_unique<SqliteStatement>(db_, blobReads_));
    // The vector holds pointers, so the statement's address stays the same when the vector grows.
    statement = statements_.back().get();
    return SQLITE_OK;
}

void SqliteConnection::releaseStatement(StatementI* statement) {
    if (statement == nullptr) {
        return;
    }
    auto it = std::find_if(statements_.begin(), statements_.end(),
                           [statement](const std::unique_ptr<SqliteStatement>& held) {
                               // The caller's pointer is only compared, never followed, so one
                               // from another connection does no harm.
                               return static_cast<StatementI*>(held.get()) == statement;
                           });
    if (it != statements_.end()) {
        statements_.erase(it);
    }
}

ResultMsg SqliteConnection::run(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    ResultMsg result;
    if (rc != SQLITE_OK) {
        // SQLite may fail without a message, for example when memory runs out; the general text
        // for the code then stands in.
        result = failure(rc & 0xFF, message != nullptr ? message : sqlite3_errstr(rc));
    }
    sqlite3_free(message);
    return result;
}

// Autocommit is off exactly while a transaction is open.
bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::string SqliteConnection::savepointName(int level) const {
    // The number is the scope's depth, so the first savepoint is marlix_scope_2. Begin, begin,
    // commit runs BEGIN, SAVEPOINT marlix_scope_2 and RELEASE SAVEPOINT marlix_scope_2, with
    // depth_ going 1, 2, 1.
    return "marlix_scope_" + std::to_string(level);
}

ResultMsg SqliteConnection::beginTransaction() { return beginScope("BEGIN"); }

ResultMsg SqliteConnection::beginImmediateTransaction() { return beginScope("BEGIN IMMEDIATE"); }

// outermostBegin matters only at depth 0. The depth grows only after SQLite has accepted the
// command, so a failed begin needs no rollback.
ResultMsg SqliteConnection::beginScope(const char* outermostBegin) {
    if (depth_ == 0) {
        ResultMsg result = run(outermostBegin);
        if (result.code == 0) {
            depth_ = 1;
        }
        return result;
    }
    if (!inTransaction()) {
        // A savepoint here would open a new transaction of its own, and work
        // meant for the enclosing scope would be committed without it.
        return failure(SQLITE_ERROR, "the enclosing transaction has already ended");
    }
    ResultMsg result = run("SAVEPOINT " + savepointName(depth_ + 1));
    if (result.code == 0) {
        ++depth_;
    }
    return result;
}

ResultMsg SqliteConnection::commit() {
    if (depth_ == 0) {
        return failure(SQLITE_ERROR, "no transaction is open");
    }
    if (!inTransaction()) {
        return failure(SQLITE_ERROR, "the transaction has already ended");
    }
    ResultMsg result = run(depth_ == 1 ? std::string("COMMIT")
                                       : "RELEASE SAVEPOINT " + savepointName(depth_));
    // Lowered only on success, so that a rollback after a failed commit still finds its level.
    if (result.code == 0) {
        --depth_;
    }
    return result;
}

ResultMsg SqliteConnection::rollback() {
    if (depth_ == 0) {
        return failure(SQLITE_ERROR, "no transaction is open");
    }
    const int level = depth_;
    // Lowered before anything can fail, because a rollback closes its scope whatever SQLite
    // answers.
    --depth_;
    if (!inTransaction()) {
        return ResultMsg();  // already ended: SQLite undid it by itself
    }
    if (level == 1) {
        return run("ROLLBACK");
    }
    const std::string name = savepointName(level);
    ResultMsg result = run("ROLLBACK TO SAVEPOINT " + name);
    // ROLLBACK TO undoes the work but leaves the savepoint open, so it has to be released as well.
    // If both commands fail, the first error is returned.
    ResultMsg released = run("RELEASE SAVEPOINT " + name);
    return result.code != 0 ? result : released;
}

ResultMsg SqliteConnection::execute(const std::string& sql) {
    ResultMsg checked = sqlite_support::checkSqlText(sql);
    if (checked.code != 0) {
        return checked;
    }
    std::string values;
    const char* position = sql.data();
    const char* const end = position + sql.size();
    while (position < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // Compiles only the first statement of the remaining text and sets tail just behind it,
        // which is where the next pass starts. Each statement is compiled after the earlier ones
        // have run, so it can use a table they created.
        int rc = sqlite3_prepare_v2(db_, position, sqlite_support::lengthWithTerminator(position, end),
                                    &raw, &tail);
        StmtPtr stmt(raw);
        if (rc != SQLITE_OK) {
            return sqliteFailure(db_, rc);
        }
        if (tail == nullptr || tail <= position) {
            break;  // nothing consumed: only possible at the end of the text
        }
        position = tail;
        if (!stmt) {
            continue;  // blanks, comments or an empty statement
        }
        const int columns = sqlite3_column_count(stmt.get());
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                // The rows (1, 'a') and (2, NULL) give "1;a;2;;". After a failure the collected
                // values are dropped and only the error is returned.
                values += sqlite_support::cellText(stmt.get(), i);
                values += ';';
            }
        }
        if (rc != SQLITE_DONE) {
            return sqliteFailure(db_, rc);
        }
    }
    ResultMsg result;
    result.msg = std::move(values);
    return result;
}

}  // namespace CorvaneSpace
