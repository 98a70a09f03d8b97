/*
 * Wraps the SQLite calls that statement code shares: failure records, text checks, preparing and
 * reading cells. SqliteStatement passes its query text through checkSqlText first, because
 * lengthWithTerminator narrows to int with no check of its own. No state is kept between calls.
 */
#include "connection/SqliteSupport.h"

#include <climits>

namespace CorvaneSpace {
namespace sqlite_support {

ResultMsg failure(int code, std::string message) {
    ResultMsg result;
    result.code = code;
    result.msg = std::move(message);
    return result;
}

// The message is read from db, so call this before another SQLite call on db replaces it. An
// extended code such as 2067 becomes 19.
ResultMsg sqliteFailure(sqlite3* db, int rc) {
    // Extended codes are off, but mask anyway: callers get primary codes only.
    return failure(rc & 0xFF, sqlite3_errmsg(db));
}

ResultMsg checkSqlText(const std::string& sql) {
    if (sql.find('\0') != std::string::npos) {
        return failure(SQLITE_MISUSE, "SQL text contains a zero byte");
    }
    // Its length and the zero byte that ends it must fit SQLite's int.
    if (sql.size() >= static_cast<std::size_t>(INT_MAX)) {
        return failure(SQLITE_TOOBIG, "SQL text is too long");
    }
    return ResultMsg();
}

int lengthWithTerminator(const char* text, const char* end) {
    return static_cast<int>(end - text) + 1;
}

int prepare(sqlite3* db, const std::string& sql, StmtPtr& stmt) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), lengthWithTerminator(sql.c_str(), sql.c_str() + sql.size()),
                                      &raw, nullptr);
    // On failure raw is null, so stmt ends up empty; a statement it held before is finalised.
    stmt.reset(raw);
    return rc;
}

std::string cellText(sqlite3_stmt* stmt, int index) {
    if (sqlite3_column_type(stmt, index) == SQLITE_NULL) {
        return std::string();
    }
    // Text comes before the byte count: fetching it may convert the cell, and the count must be
    // that of the converted text.
    const unsigned char* text = sqlite3_column_text(stmt, index);
    const int bytes = sqlite3_column_bytes(stmt, index);
    if (text == nullptr || bytes <= 0) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

}  // namespace sqlite_support
}  // namespace CorvaneSpace
