/*
 * Runs SQL through a short-lived SQLite connection and turns failures into test failures.
 */
#include "support/SqliteFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace cvntest {

bool writeWithSqlite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file is an error rather than a new database.
    bool written = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (written) {
        char* error = nullptr;
        written = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
        if (!written) {
            ADD_FAILURE() << path << ": " << sql << ": " << (error != nullptr ? error : "");
        }
        sqlite3_free(error);
    } else {
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
    }
    // A failed open usually leaves a handle too, so both paths close it, after its message is
    // read.
    sqlite3_close(db);
    return written;
}

}  // namespace cvntest
