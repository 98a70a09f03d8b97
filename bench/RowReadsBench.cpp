// Row queries side by side with the raw C-API way of the same read: both
// forms of getITableData, and a prepare/step loop over the same SELECT that
// copies the same value texts into strings, on the same file.
#include "support/ReadingRows.h"
#include "support/SideBySide.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace CorvaneSpace;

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
            cvnbench::fillReadings(made->raw().get(), rows);
            checkSameValues(*made);
        }
        return *made;
    }

private:
    ReadsFiles() = default;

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
        const std::vector<cvnbench::RawReading> raw = cvnbench::readRawReadings(file.raw().get());
        cvnbench::require(cached.size() == raw.size() && given.size() == raw.size(), "row counts differ");
        auto cachedRow = cached.begin();
        auto givenRow = given.begin();
        for (const cvnbench::RawReading& expected : raw) {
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
        benchmark::DoNotOptimize(cvnbench::readRawReadings(file.raw().get()));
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
