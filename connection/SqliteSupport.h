#ifndef CONNECTION_SQLITESUPPORT_H
#define CONNECTION_SQLITESUPPORT_H

#include "CVNCommonTools/ResultMsg.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace CorvaneSpace {
namespace sqlite_support {

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

// A prepared statement, finalised on every path out of its scope.
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// A failure record with the given code and message.
ResultMsg failure(int code, std::string message);

// The failure that SQLite reported on db for rc: the primary code and
// sqlite3_errmsg.
ResultMsg sqliteFailure(sqlite3* db, int rc);

// Refuses texts that SQLite would read only up to a zero byte, and texts too
// long for its int length arguments. Returns code 0 when the text may go on.
ResultMsg checkSqlText(const std::string& sql);

// The length to give sqlite3_prepare_v2 for the text [text, end), where *end
// is the zero byte that ends the whole text (a std::string's terminator).
// Counting that zero tells SQLite the text ends there; a length without it
// makes SQLite copy everything from text to end before it parses the first
// statement, which makes a batch cost the square of its length.
int lengthWithTerminator(const char* text, const char* end);

// Prepares the first statement of sql (a text of this library, never outside
// input). Returns SQLite's code; stmt is null on failure.
int prepare(sqlite3* db, const std::string& sql, StmtPtr& stmt);

// The cell as text: its bytes as SQLite renders them, NULL as the empty text.
std::string cellText(sqlite3_stmt* stmt, int index);

}  // namespace sqlite_support
}  // namespace CorvaneSpace

#endif
