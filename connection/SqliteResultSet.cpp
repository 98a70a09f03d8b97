/*
 * Steps through the rows of a prepared SQLite statement and reads cells of the current one. next()
 * sets the row state that cellIndex() checks for the getters, so before the first next() or after
 * the last row they give zero or an empty text. A failed step also makes next() return false; only
 * status() tells it from a normal end.
 */
#include "connection/SqliteResultSet.h"

#include <climits>

namespace CorvaneSpace {

SqliteResultSet::SqliteResultSet(sqlite_support::StmtPtr stmt, bool firstRowReady)
    : stmt_(std::move(stmt)), firstRowReady_(firstRowReady) {
    // Without a first row, next() must not step again.
    finished_ = !firstRowReady_;
}

SqliteResultSet::~SqliteResultSet() = default;

int SqliteResultSet::cellIndex(int column) const {
    // With three columns, 1 to 3 become 0 to 2; 0 and 4 give -1.
    if (!onRow_ || column < 1 || column > sqlite3_column_count(stmt_.get())) {
        return -1;
    }
    return column - 1;
}

std::int64_t SqliteResultSet::getInt64(int column) const {
    const int index = cellIndex(column);
    if (index < 0) {
        return 0;
    }
    return sqlite3_column_int64(stmt_.get(), index);
}

int SqliteResultSet::getInt(int column) const {
    const std::int64_t value = getInt64(column);
    // Clamped, not wrapped: 3000000000 reads as 2147483647.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::string SqliteResultSet::getString(int column) const {
    const int index = cellIndex(column);
    if (index < 0) {
        return std::string();
    }
    return sqlite_support::cellText(stmt_.get(), index);
}

double SqliteResultSet::getDouble(int column) const {
    const int index = cellIndex(column);
    if (index < 0) {
        return 0.0;
    }
    return sqlite3_column_double(stmt_.get(), index);
}

bool SqliteResultSet::next() {
    if (finished_) {
        return false;
    }
    // The statement already stands on this row; stepping now would skip it.
    if (firstRowReady_) {
        firstRowReady_ = false;
        onRow_ = true;
        return true;
    }
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) {
        onRow_ = true;
        return true;
    }
    // The end of the rows or a failure while reading them: either way there
    // is nothing more to read, but a failure is kept for status().
    onRow_ = false;
    finished_ = true;
    if (rc != SQLITE_DONE) {
        status_ = sqlite_support::sqliteFailure(sqlite3_db_handle(stmt_.get()), rc);
    }
    return false;
}

ResultMsg SqliteResultSet::status() const { return status_; }

}  // namespace CorvaneSpace
