/*
 * Supplies the raw side of the read benchmarks: fillReadings stores rows whose contents depend
 * only on their index, and readRawReadings turns them back into text. Both stop the run through
 * require when a statement cannot be prepared.
 */
#include "support/ReadingRows.h"

#include "support/SideBySide.h"

#include <sqlite3.h>

#include <cstdio>

namespace cvnbench {

const char* const kSelectReadings = "SELECT id, Label_1, Count_1, Value_1 from Reading_1";

void fillReadings(sqlite3* db, int rows) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    require(sqlite3_prepare_v2(db, "insert into Reading_1(Label_1, Count_1, Value_1) values(?1, ?2, ?3)", -1, &insert,
                               nullptr) == SQLITE_OK,
            "prepare the insert");
    // Row 7, for example, holds "reading number 7", 21 and 7 / 7.0 + 0.1 = 1.1, so the same row
    // count gives the same data.
    for (int i = 0; i < rows; ++i) {
        const std::string label = "reading number " + std::to_string(i);
        // A binding outlasts sqlite3_reset, while label dies with this pass of the loop, so SQLite
        // has to take its own copy.
        sqlite3_bind_text(insert, 1, label.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i * 3);
        sqlite3_bind_double(insert, 3, i / 7.0 + 0.1);
        require(sqlite3_step(insert) == SQLITE_DONE, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    require(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
}

std::vector<RawReading> readRawReadings(sqlite3* db) {
    std::vector<RawReading> rows;
    sqlite3_stmt* stmt = nullptr;
    require(sqlite3_prepare_v2(db, kSelectReadings, -1, &stmt, nullptr) == SQLITE_OK, "prepare");
    char real[32];
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        RawReading row;
        row.id = std::to_string(sqlite3_column_int(stmt, 0));
        row.label.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
        row.count = std::to_string(sqlite3_column_int(stmt, 2));
        // Fifteen significant digits with sign, point and a three-digit exponent take at most 22
        // characters, so the 32-byte buffer holds the whole text.
        const int length = std::snprintf(real, sizeof real, "%.15g", sqlite3_column_double(stmt, 3));
        row.value.assign(real, static_cast<std::size_t>(length));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

}  // namespace cvnbench
