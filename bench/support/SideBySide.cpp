/*
 * Runs the registered benchmarks in a scratch folder and sets each way's time against the raw
 * SQLite way's. main enters the folder and hands a RatioReporter to the benchmark library, which
 * passes it results as they come; the comparison is printed once all have run. ModelFixture builds
 * the metadata model from which instance databases are made, and InstanceFile opens one of them by
 * both routes. A failed check in require throws, and main turns the exception into a message and
 * exit code 1.
 */
#include "support/SideBySide.h"

#include "CVNCommonTools/StringHelper.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <stdexcept>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace CorvaneSpace;

namespace cvnbench {

TemporaryWorkingFolder::TemporaryWorkingFolder() : previous_(fs::current_path()) {
    // mkdtemp writes the final name over the six X characters, so the pattern must be a mutable
    // string, and it holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "cvn-bench-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "no temporary working folder");
    path_ = pattern;
    fs::current_path(path_);
}

// Leaves the folder before deleting it. The error_code overloads report file system errors without
// throwing, since an exception leaving a destructor would end the program.
TemporaryWorkingFolder::~TemporaryWorkingFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

// rdbuf installs the new buffer and returns the old one, so sink_ has to be declared, and thus
// built, before previous_. Each sink restores the buffer it found; nested ones must therefore end
// in reverse order.
EchoSink::EchoSink() : previous_(std::cout.rdbuf(sink_.rdbuf())) {}

EchoSink::~EchoSink() { std::cout.rdbuf(previous_); }

std::string EchoSink::take() {
    std::string text = sink_.str();
    sink_.str(std::string());
    return text;
}

void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Code 5 with the text "busy" while locking gives "lock version 1 failed: 5 busy". The message is
// put together before the check, so a successful call pays for it too.
void require(const ResultMsg& result, const std::string& what) {
    require(result.code == 0, what + " failed: " + std::to_string(result.code) + " " + result.msg);
}

RawDb::RawDb(const std::string& path) {
    require(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK,
            "open " + path);
}

RawDb::~RawDb() { sqlite3_close_v2(db_); }

void RawDb::exec(const std::string& sql) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    // The text is null when nothing went wrong. It is copied and freed before require, which may
    // throw and would otherwise leak it.
    const std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    require(rc == SQLITE_OK, "sqlite3_exec: " + text);
}

void removeDatabase(const std::string& path) {
    // A file that is not there is no error here, so this can also run before the first database is
    // made.
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + "-journal", ignored);
}

void emptyProcessLog() {
    std::error_code ec;
    // When the folder cannot be opened, ec takes the error and the iterator equals the end, so the
    // loop does nothing. The path is relative to the current folder.
    for (const auto& entry : fs::directory_iterator("log", ec)) {
        std::error_code ignored;
        fs::resize_file(entry.path(), 0, ignored);
    }
}

void countRows(benchmark::State& state, int rows) {
    // Ten iterations of 1000 rows report 10000 items, while the counter stays at 1000.
    // RatioReporter looks that counter up by the name "rows" to work out the time per row.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
    state.counters["rows"] = rows;
}

namespace {

MNormalColumn columnOf(const std::string& name, int dataType, int tableId, int version) {
    MNormalColumn column;
    column.Name = name;
    column.DataType = dataType;
    column.T_M_EntityTableID = tableId;
    column.Version = version;
    return column;
}

}  // namespace

ModelFixture::ModelFixture() {
    // If a step below throws, unwinding destroys the sink and standard output works again.
    EchoSink echo;
    require(service_.createSession("./CVNConfig.cvn", metaSession_), "open the metadata library");
    metaSession_->createMetaDataManager(meta_);
    require(meta_->createMetaDataDBTables(), "create the metadata tables");
    model_.Name = "Bench";
    // The order matters from here: addTable copies model_.ID into each table, the columns need the
    // ids that addTable returns, and the lock comes after all of them.
    require(meta_->addEntityModel(model_), "add the model");
    readingId_ = addTable("Reading");
    signalId_ = addTable("Signal");
    require(meta_->addMNormalColumn(columnOf("Label", 2, readingId_, 1)), "add Label");
    require(meta_->addMNormalColumn(columnOf("Count", 1, readingId_, 1)), "add Count");
    require(meta_->addMNormalColumn(columnOf("Value", 3, readingId_, 1)), "add Value");
    require(meta_->addMNormalColumn(columnOf("Samples", 6, signalId_, 1)), "add Samples");
    require(meta_->lockEntityModelVersion(model_.ID), "lock version 1");
}

// The manager was made from the session, so it goes first; service_, a member, is destroyed after
// this body.
ModelFixture::~ModelFixture() {
    delete meta_;
    delete metaSession_;
}

std::string ModelFixture::createInstance(const std::string& path, CVNSession*& session) {
    EchoSink echo;
    InstanceDataManager* creator = nullptr;
    metaSession_->createInstanceDataManager(creator, 0);
    IEntityModel info;
    info.name = "Bench";
    // Fixed at 1, so instances made after addVersion2 are still of the old version.
    info.version = 1;
    info.location = path;
    const ResultMsg created = creator->createEntityModelInstance_Create(info, session, 1);
    // Freed before the result is checked, so that a failed creation does not leak it.
    delete creator;
    require(created, "create " + path);
    return echo.take();
}

void ModelFixture::addVersion2() {
    EchoSink echo;
    MEntityModel next;
    next.Name = "Bench";
    require(meta_->addEntityModel(next), "add version 2");
    for (int tableId : {readingId_, signalId_}) {
        MTable stored;
        meta_->getMTableById(tableId, stored);
        // The table is read back by id and only its model link is changed, so its other fields go
        // into version 2 as they were stored.
        stored.T_M_EntityModelID = next.ID;
        require(meta_->addMTable(stored), "link a table into version 2");
    }
    require(meta_->addMNormalColumn(columnOf("Note", 2, readingId_, 2)), "add Note");
    require(meta_->lockEntityModelVersion(next.ID), "lock version 2");
}

int ModelFixture::addTable(const std::string& name) {
    MTable table;
    table.Name = name;
    table.Version = 1;
    table.T_M_EntityModelID = model_.ID;
    const ResultMsg added = meta_->addMTable(table);
    require(added, "add table " + name);
    // On success the message carries the new row's id as text, so "7" becomes 7. The check has to
    // come first, because a failure's message is no id.
    return StringHelper::string2int(added.msg);
}

InstanceFile::InstanceFile(ModelFixture& model, const std::string& path, int loadCache) {
    // The library must create the file first: RawDb also creates a missing file, and would leave
    // an empty database at this path.
    model.createInstance(path, session_);
    raw_ = std::make_unique<RawDb>(path);
    manager_ = std::make_unique<InstanceDataManager>(session_, loadCache);
}

InstanceFile::~InstanceFile() {
    // Members are destroyed only after the destructor body, which would be too late for the
    // manager, as it works on the session deleted here. Hence the explicit resets.
    manager_.reset();
    raw_.reset();
    delete session_;
}

namespace {

// Prints the runs as usual and keeps each one's real time per iteration (the
// median when repeated) and its rows per iteration, for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only for a terminal: the tables also go into files.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A benchmark run once is taken as it is; a repeated one counts only through its
            // median, so its single repetitions do not overwrite each other below.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!(single || median) || run.error_occurred || run.iterations <= 0) {
                continue;
            }
            repetitions_ = std::max<long>(repetitions_, static_cast<long>(run.repetitions));
            const std::string& name = run.run_name.function_name;
            // The last underscore splits the name: "Read_All_Raw" is operation "Read_All", way
            // "Raw". A way therefore cannot contain an underscore, and a name without one stays
            // out of the ratio tables.
            const std::size_t cut = name.rfind('_');
            if (cut == std::string::npos) {
                continue;
            }
            const std::string operation = name.substr(0, cut);
            const std::string way = name.substr(cut + 1);
            // The maps sort by name, so these vectors keep the order of first appearance for
            // printing.
            if (std::find(operations_.begin(), operations_.end(), operation) == operations_.end()) {
                operations_.push_back(operation);
            }
            std::vector<std::string>& order = wayOrder_[operation];
            if (std::find(order.begin(), order.end(), way) == order.end()) {
                order.push_back(way);
            }
            // A later run of the same operation, way and size replaces the earlier one.
            Time& time = ways_[operation][way][run.run_name.args];
            // Two seconds over 400 iterations are kept as 0.005.
            time.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto rows = run.counters.find("rows");
            // Zero stands for a missing counter, and printRatios leaves out the columns that would
            // divide by it.
            time.rows = rows != run.counters.end() ? static_cast<double>(rows->second) : 0.0;
            auto peak = run.counters.find("peak_MB");
            time.peakMb = peak != run.counters.end() ? static_cast<double>(peak->second) : 0.0;
        }
    }

    // Per operation, every way but the raw one next to the raw one, size by
    // size: both times, their ratio and, where rows are counted, the time of
    // each per row; then, for the runs made in children of their own, both
    // peak resident sets and their ratio.
    void printRatios() const {
        // The temporary string behind c_str() lives until the whole printf call has ended.
        std::printf("\nSide by side: %s, real time\n", repetitions_ > 1
                                                            ? ("medians of " + std::to_string(repetitions_) +
                                                               " repetitions").c_str()
                                                            : "one run each");
        // printf pads by bytes, and the micro sign takes two in UTF-8. The last two headings are
        // therefore one wider than the 15 and 12 of the numbers below them.
        std::printf("%-28s %9s %12s %12s %8s %16s %13s\n", "operation", "size", "library ms", "raw ms", "ratio",
                    "library \xC2\xB5s/row", "raw \xC2\xB5s/row");
        bool peaks = false;
        forEachPair([&peaks](const std::string& label, const std::string& size, const Time& lib, const Time& raw) {
            // With 0.006 s for the library and 0.004 s for raw, this prints 6.000, 4.000 and 1.50;
            // at 1000 rows the per-row figures are 6.000 and 4.000. A ratio above 1 means the
            // library is slower.
            std::printf("%-28s %9s %12.3f %12.3f %8.2f", label.c_str(), size.c_str(), lib.seconds * 1e3,
                        raw.seconds * 1e3, lib.seconds / raw.seconds);
            if (lib.rows > 0 && raw.rows > 0) {
                std::printf(" %15.3f %12.3f", lib.seconds * 1e6 / lib.rows, raw.seconds * 1e6 / raw.rows);
            }
            std::printf("\n");
            peaks = peaks || (lib.peakMb > 0 && raw.peakMb > 0);
        });
        // The memory table appears only if at least one pair has a peak on both sides.
        if (!peaks) {
            return;
        }
        std::printf("\nPeak resident memory (VmHWM), each way in a child process of its own\n");
        std::printf("%-28s %9s %12s %12s %8s\n", "operation", "size", "library MB", "raw MB", "ratio");
        forEachPair([](const std::string& label, const std::string& size, const Time& lib, const Time& raw) {
            if (lib.peakMb > 0 && raw.peakMb > 0) {
                std::printf("%-28s %9s %12.1f %12.1f %8.2f\n", label.c_str(), size.c_str(), lib.peakMb, raw.peakMb,
                            lib.peakMb / raw.peakMb);
            }
        });
    }

private:
    struct Time {
        // Real time of one iteration, not of the whole run.
        double seconds = 0.0;
        double rows = 0.0;
        double peakMb = 0.0;  // peak resident set of a run in a child of its own; 0: not measured
    };
    // Calls fn(label, size, way's time, raw way's time) for every way but the
    // raw one of every operation that has a raw way, size by size in
    // ascending order.
    template <class Fn>
    void forEachPair(Fn&& fn) const {
        // ReportRuns fills operations_, wayOrder_ and ways_ together, so the at() lookups below
        // always find their keys.
        for (const std::string& operation : operations_) {
            const auto& ways = ways_.at(operation);
            auto raw = ways.find("Raw");
            if (raw == ways.end()) {
                continue;
            }
            for (const std::string& way : wayOrder_.at(operation)) {
                if (way == "Raw") {
                    continue;
                }
                // For operation "Read", way "Library" is labelled "Read" and way "Cached" is
                // labelled "Read (Cached)".
                const std::string label = way == "Library" ? operation : operation + " (" + way + ")";
                const auto& times = ways.at(way);
                // The map orders sizes as text, with "1000" before "200", so they are sorted again
                // by number. A benchmark without an argument counts as 0 and comes first; other
                // argument texts must begin with a number, or stol throws.
                std::vector<std::pair<long, std::string>> sizes;
                for (const auto& size : times) {
                    sizes.emplace_back(size.first.empty() ? 0 : std::stol(size.first), size.first);
                }
                std::sort(sizes.begin(), sizes.end());
                for (const auto& size : sizes) {
                    // A size that the raw way did not run has nothing to be compared with and gets
                    // no line.
                    auto rawTime = raw->second.find(size.second);
                    if (rawTime != raw->second.end()) {
                        fn(label, size.second.empty() ? "-" : size.second, times.at(size.second), rawTime->second);
                    }
                }
            }
        }
    }

    long repetitions_ = 1;
    // Operations, and each one's ways, in the order they ran.
    std::vector<std::string> operations_;
    std::map<std::string, std::vector<std::string>> wayOrder_;
    // Keyed by operation, then way, then size (the argument's text).
    std::map<std::string, std::map<std::string, std::map<std::string, Time>>> ways_;
};

}  // namespace

}  // namespace cvnbench

int main(int argc, char** argv) {
    // Initialize removes the flags it knows from argv, so whatever is left is reported as
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        // Static, made before the benchmarks' own files (made on first use),
        // so that those are closed before the folder goes.
        static cvnbench::TemporaryWorkingFolder folder;
        cvnbench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printRatios();
    } catch (const std::exception& failure) {
        // Pushes out the buffered results first, so that the message on stderr comes after them.
        // Returning still destroys the static folder, so it is removed after a failure too.
        std::fflush(stdout);
        std::fprintf(stderr, "\nstopped: %s\n", failure.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
