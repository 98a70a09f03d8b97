#include "connection/SqliteStatement.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace CorvaneSpace {

using sqlite_support::StmtPtr;
using sqlite_support::failure;
using sqlite_support::sqliteFailure;

namespace {

std::string quoteIdentifier(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

// The first row's first column of a lookup with up to two text parameters,
// or an empty text with found false.
int lookupName(sqlite3* db, const char* sql, const std::string& first, const std::string* second,
               std::string& name, bool& found) {
    found = false;
    StmtPtr stmt;
    int rc = sqlite_support::prepare(db, sql, stmt);
    if (rc != SQLITE_OK) {
        return rc;
    }
    sqlite3_bind_text(stmt.get(), 1, first.data(), static_cast<int>(first.size()), SQLITE_STATIC);
    if (second != nullptr) {
        sqlite3_bind_text(stmt.get(), 2, second->data(), static_cast<int>(second->size()), SQLITE_STATIC);
    }
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        name = sqlite_support::cellText(stmt.get(), 0);
        found = true;
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Resets a statement on every path out of a read, so that a kept statement
// holds no read transaction between calls.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() { sqlite3_reset(stmt_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// Binds the row ID to a SELECT that reads one row and steps it once.
int stepRow(sqlite3_stmt* stmt, int rowId) {
    sqlite3_bind_int(stmt, 1, rowId);
    return sqlite3_step(stmt);
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, SqliteBlobReads& blobReads) : db_(db), blobReads_(blobReads) {}

// Result sets finalise their prepared statements before the connection that
// owns this statement closes the database.
SqliteStatement::~SqliteStatement() = default;

void SqliteStatement::setSql(std::string sql) { sql_ = std::move(sql); }

ResultMsg SqliteStatement::executeQuery(ResultSetI*& resultSet) {
    resultSet = nullptr;
    ResultMsg checked = sqlite_support::checkSqlText(sql_);
    if (checked.code != 0) {
        return checked;
    }

    // sqlite3_prepare_v2 skips blanks, comments and empty statements before
    // the first statement; a text of nothing else gives no statement.
    const char* const end = sql_.data() + sql_.size();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql_.data(), sqlite_support::lengthWithTerminator(sql_.data(), end),
                                &raw, &tail);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) {
        return sqliteFailure(db_, rc);
    }
    if (!stmt) {
        return ResultMsg();
    }

    // The tail may hold only what yields no statement.
    while (tail != nullptr && tail < end) {
        sqlite3_stmt* extra = nullptr;
        const char* next = nullptr;
        rc = sqlite3_prepare_v2(db_, tail, sqlite_support::lengthWithTerminator(tail, end), &extra, &next);
        StmtPtr extraStmt(extra);
        if (rc != SQLITE_OK || extraStmt || next <= tail) {
            return failure(SQLITE_ERROR, "a query runs one statement; the text holds more");
        }
        tail = next;
    }

    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return sqliteFailure(db_, rc);
    }
    resultSets_.push_back(std::make_unique<SqliteResultSet>(std::move(stmt), rc == SQLITE_ROW));
    resultSet = resultSets_.back().get();
    return ResultMsg();
}

void SqliteStatement::releaseResultSet(ResultSetI*& resultSet) {
    if (resultSet == nullptr) {
        return;
    }
    auto it = std::find_if(resultSets_.begin(), resultSets_.end(),
                           [resultSet](const std::unique_ptr<SqliteResultSet>& held) {
                               return static_cast<ResultSetI*>(held.get()) == resultSet;
                           });
    if (it != resultSets_.end()) {
        resultSets_.erase(it);
        resultSet = nullptr;
    }
}

ResultMsg SqliteStatement::resolveBlobColumn(const std::string& table, const std::string& column,
                                             std::string& quotedTable,
                                             std::string& quotedColumn) const {
    std::string storedTable;
    bool found = false;
    int rc = lookupName(db_,
                        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ?1 "
                        "COLLATE NOCASE",
                        table, nullptr, storedTable, found);
    if (rc != SQLITE_OK) {
        return sqliteFailure(db_, rc);
    }
    if (!found) {
        return failure(SQLITE_ERROR, "no such table: " + table);
    }
    std::string storedColumn;
    rc = lookupName(db_,
                    "SELECT name FROM pragma_table_info(?1, 'main') WHERE name = ?2 COLLATE NOCASE",
                    storedTable, &column, storedColumn, found);
    if (rc != SQLITE_OK) {
        return sqliteFailure(db_, rc);
    }
    if (!found) {
        return failure(SQLITE_ERROR, "no such column: " + table + "." + column);
    }
    quotedTable = "main." + quoteIdentifier(storedTable);
    quotedColumn = quoteIdentifier(storedColumn);
    return ResultMsg();
}

int SqliteStatement::updateIBlobTableData(std::string table, std::string column, const double* data,
                                          int count, int rowId) {
    if (count < 0 || (count > 0 && data == nullptr)) {
        return SQLITE_MISUSE;
    }
    std::string quotedTable;
    std::string quotedColumn;
    const ResultMsg resolved = resolveBlobColumn(table, column, quotedTable, quotedColumn);
    if (resolved.code != 0) {
        return resolved.code;
    }

    StmtPtr stmt;
    int rc = sqlite_support::prepare(
        db_, "UPDATE " + quotedTable + " SET " + quotedColumn + " = ?1 WHERE rowid = ?2", stmt);
    if (rc != SQLITE_OK) {
        return rc & 0xFF;
    }
    if (count == 0) {
        // A null pointer would bind NULL; the empty array is an empty blob.
        rc = sqlite3_bind_zeroblob(stmt.get(), 1, 0);
    } else {
        rc = sqlite3_bind_blob64(stmt.get(), 1, data,
                                 static_cast<sqlite3_uint64>(count) * sizeof(double), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) {
        return rc & 0xFF;
    }
    sqlite3_bind_int(stmt.get(), 2, rowId);
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) {
        return rc & 0xFF;
    }
    return sqlite3_changes(db_) > 0 ? SQLITE_OK : SQLITE_NOTFOUND;
}

// The blob read of the kept statement for table and column, when there is one
// and the schema has not changed since its names were looked up. Returns
// false when the caller must look the names up again.
bool SqliteStatement::readKeptBlob(const std::string& table, const std::string& column, int rowId,
                                   double*& data, int& count, ResultMsg& result) {
    SqliteBlobReads::Entry* kept = blobReads_.find(table, column);
    if (kept == nullptr) {
        return false;
    }
    bool current = false;
    {
        ResetOnExit reset(kept->stmt.get());
        const int rc = stepRow(kept->stmt.get(), rowId);
        // A statement that SQLite had to prepare again, or could not, was
        // made for a schema that is gone: a table renamed, dropped or rebuilt
        // is found or refused only by a new lookup. (Preparing again is not
        // enough: a quoted column name that no longer exists would be read
        // as a text literal.)
        current = !SqliteBlobReads::schemaChanged(*kept) && rc != SQLITE_ERROR && rc != SQLITE_SCHEMA;
        if (current) {
            result = blobOfRow(kept->stmt.get(), rc, table, rowId, data, count);
        }
    }
    if (!current) {
        blobReads_.clear();
    }
    return current;
}

ResultMsg SqliteStatement::getIBlobTableData(std::string table, std::string column, int rowId,
                                             double*& data, int& count) {
    ResultMsg result;
    if (readKeptBlob(table, column, rowId, data, count, result)) {
        return result;
    }

    std::string quotedTable;
    std::string quotedColumn;
    ResultMsg resolved = resolveBlobColumn(table, column, quotedTable, quotedColumn);
    if (resolved.code != 0) {
        return resolved;
    }
    StmtPtr stmt;
    int rc = sqlite_support::prepare(
        db_, "SELECT " + quotedColumn + " FROM " + quotedTable + " WHERE rowid = ?1", stmt);
    if (rc != SQLITE_OK) {
        return sqliteFailure(db_, rc);
    }
    SqliteBlobReads::Entry& kept = blobReads_.keep(table, column, std::move(stmt));
    ResetOnExit reset(kept.stmt.get());
    rc = stepRow(kept.stmt.get(), rowId);
    return blobOfRow(kept.stmt.get(), rc, table, rowId, data, count);
}

ResultMsg SqliteStatement::blobOfRow(sqlite3_stmt* stmt, int rc, const std::string& table, int rowId,
                                     double*& data, int& count) {
    if (rc == SQLITE_DONE) {
        return failure(SQLITE_NOTFOUND, "no row with rowid " + std::to_string(rowId) + " in " + table);
    }
    if (rc != SQLITE_ROW) {
        return sqliteFailure(db_, rc);
    }

    const int type = sqlite3_column_type(stmt, 0);
    if (type == SQLITE_NULL) {
        data = nullptr;
        count = 0;
        return ResultMsg();
    }
    if (type != SQLITE_BLOB) {
        return failure(SQLITE_MISMATCH, "the stored value is not a blob");
    }
    const void* bytes = sqlite3_column_blob(stmt, 0);
    const int size = sqlite3_column_bytes(stmt, 0);
    if (size % static_cast<int>(sizeof(double)) != 0) {
        return failure(SQLITE_MISMATCH, "the stored blob is not an array of doubles");
    }
    if (size > 0 && bytes == nullptr) {
        return failure(SQLITE_NOMEM, "out of memory");
    }
    const int values = size / static_cast<int>(sizeof(double));
    double* array = nullptr;
    if (values > 0) {
        array = new (std::nothrow) double[static_cast<std::size_t>(values)];
        if (array == nullptr) {
            return failure(SQLITE_NOMEM, "out of memory");
        }
        std::memcpy(array, bytes, static_cast<std::size_t>(size));
    }
    data = array;
    count = values;
    return ResultMsg();
}

}  // namespace CorvaneSpace
