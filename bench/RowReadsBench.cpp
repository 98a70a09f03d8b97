// Row queries side by side with the raw C-API way of the same read: both
// forms of getITableData, and a prepare/step loop over the same SELECT that
// copies the same value texts into strings, on the same file.
#include "support/SideBySide.h"

#include <sqlite3.h>

#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace CorvaneSpace;

const char* const kSelect = "SELECT id, Label_1, Count_1, Value_1 from Reading_1";

// One row as the raw loop keeps it: the same four value texts.
struct RawRow {
    std::string id;
    std::string label;
    std::string count;
    std::string value;
};

std::vector<RawRow> readRaw(sqlite3* db) {
    std::vector<RawRow> rows;
    sqlite3_stmt* stmt = nullptr;
    cvnbench::require(sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr) == SQLITE_OK, "prepare");
    char real[32];
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        RawRow row;
        row.id = std::to_string(sqlite3_column_int(stmt, 0));
        row.label.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
        row.count = std::to_string(sqlite3_column_int(stmt, 2));
        const int length = std::snprintf(real, sizeof real, "%.15g", sqlite3_column_double(stmt, 3));
        row.value.assign(real, static_cast<std::size_t>(length));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The columns of Reading_1 as the explicit form is given them: the same
// select list as the cached form's.
std::vector<MNormalColumn> explicitColumns() {
    std::vector<MNormalColumn> columns;
    const std::pair<const char*, int> definitions[] = {{"id", 1}, {"Label_1", 2}, {"Count_1", 1}, {"Value_1", 3}};
    for (const auto& definition : definitions) {
        MNormalColumn column;
        column.Name = definition.first;
        column.innerName = definition.first;
        column.DataType = definition.second;
        columns.push_back(column);
    }
    return columns;
}

// One metadata library for the whole run and one instance file per row
// count, each filled once through the raw API and read by every benchmark of
// that size.
class ReadsFiles {
public:
    static ReadsFiles& get() {
        static ReadsFiles files;
        return files;
    }

    cvnbench::InstanceFile& file(int rows) {
        std::unique_ptr<cvnbench::InstanceFile>& made = files_[rows];
        if (made == nullptr) {
            made = std::make_unique<cvnbench::InstanceFile>(model_, "reads-" + std::to_string(rows) + ".db", 1);
            fill(made->raw().get(), rows);
            checkSameValues(*made);
        }
        return *made;
    }

private:
    ReadsFiles() = default;

    static void fill(sqlite3* db, int rows) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        cvnbench::require(sqlite3_prepare_v2(db, "insert into Reading_1(Label_1, Count_1, Value_1) values(?1, ?2, ?3)",
                                             -1, &insert, nullptr) == SQLITE_OK,
                          "prepare the insert");
        for (int i = 0; i < rows; ++i) {
            const std::string label = "reading number " + std::to_string(i);
            sqlite3_bind_text(insert, 1, label.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, i * 3);
            sqlite3_bind_double(insert, 3, i / 7.0 + 0.1);
            cvnbench::require(sqlite3_step(insert) == SQLITE_DONE, "insert");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        cvnbench::require(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    }

    // The benchmarks compare like with like only when every way gives the
    // same texts. The cached form selects its columns in the cache's order,
    // so its values are matched by column name.
    static void checkSameValues(cvnbench::InstanceFile& file) {
        cvnbench::EchoSink echo;
        std::list<ITableData> cached;
        cvnbench::require(file.manager().getITableData("Reading_1", {}, cached, nullptr), "cached read");
        std::list<ITableData> given;
        cvnbench::require(file.manager().getITableData("Reading_1", explicitColumns(), {}, given, nullptr),
                          "explicit read");
        const std::vector<RawRow> raw = readRaw(file.raw().get());
        cvnbench::require(cached.size() == raw.size() && given.size() == raw.size(), "row counts differ");
        auto cachedRow = cached.begin();
        auto givenRow = given.begin();
        for (const RawRow& expected : raw) {
            for (const ITableData* row : {&*cachedRow, &*givenRow}) {
                std::map<std::string, std::string> values;
                for (int i = 0; i < row->columnCount; ++i) {
                    values[row->columnNames[i]] = row->columnValues[i];
                }
                cvnbench::require(row->columnCount == 4 && values["id"] == expected.id &&
                                      values["Label_1"] == expected.label && values["Count_1"] == expected.count &&
                                      values["Value_1"] == expected.value,
                                  "values differ at row " + expected.id);
            }
            ++cachedRow;
            ++givenRow;
        }
    }

    cvnbench::ModelFixture model_;
    std::map<int, std::unique_ptr<cvnbench::InstanceFile>> files_;
};

void readCached(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    cvnbench::InstanceFile& file = ReadsFiles::get().file(rows);
    cvnbench::EchoSink echo;
    for (auto _ : state) {
        std::list<ITableData> read;
        benchmark::DoNotOptimize(file.manager().getITableData("Reading_1", {}, read, nullptr));
        echo.take();
    }
    cvnbench::countRows(state, rows);
}

void readExplicit(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    cvnbench::InstanceFile& file = ReadsFiles::get().file(rows);
    const std::vector<MNormalColumn> columns = explicitColumns();
    for (auto _ : state) {
        std::list<ITableData> read;
        benchmark::DoNotOptimize(file.manager().getITableData("Reading_1", columns, {}, read, nullptr));
    }
    cvnbench::countRows(state, rows);
}

void readRawLoop(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    cvnbench::InstanceFile& file = ReadsFiles::get().file(rows);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readRaw(file.raw().get()));
    }
    cvnbench::countRows(state, rows);
}

// Size by size, the library's two forms next to the raw loop.
const bool registered = [] {
    for (int rows : {10000, 100000, 300000}) {
        cvnbench::sideBySide("ReadRows", "Cached", readCached)->Arg(rows);
        cvnbench::sideBySide("ReadRows", "Explicit", readExplicit)->Arg(rows);
        cvnbench::sideBySide("ReadRows", "Raw", readRawLoop)->Arg(rows);
    }
    return true;
}();

}  // namespace
