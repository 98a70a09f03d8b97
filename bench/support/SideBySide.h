#ifndef BENCH_SUPPORT_SIDEBYSIDE_H
#define BENCH_SUPPORT_SIDEBYSIDE_H

// What every side-by-side benchmark shares. Each one runs a library operation
// and the raw SQLite C-API way of the same work in one process, so their
// ratio is read from one run. Its benchmarks are registered as
// "<Operation>_<Way>", the raw way being "Raw"; the main of this support runs
// them all inside a temporary working folder and prints, at the end, each
// way's median time next to the raw way's of the same operation and size.

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

struct sqlite3;

namespace cvnbench {

// Made and entered by the main before any benchmark runs, left and removed
// with everything in it at the end, so that the databases and the process
// log of a run never outlive it.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder();
    ~TemporaryWorkingFolder();
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Standard output swallowed while it lives: the library echoes every
// commit's batch and the cached row query's SELECT, which would bury the
// results and cost the terminal's time inside the measurement.
class EchoSink {
public:
    EchoSink();
    ~EchoSink();
    EchoSink(const EchoSink&) = delete;
    EchoSink& operator=(const EchoSink&) = delete;
    // What was printed since the last take.
    std::string take();

private:
    std::ostringstream sink_;
    std::streambuf* previous_;
};

// A failed set-up or check ends the whole run with its message: a ratio of
// two ways that did not do the same work would mislead.
void require(bool ok, const std::string& what);
void require(const CorvaneSpace::ResultMsg& result, const std::string& what);

// A raw SQLite handle on a database file, opened the way an application of
// the C API opens one.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* get() const { return db_; }
    // sqlite3_exec of sql; a failure ends the run.
    void exec(const std::string& sql) const;

private:
    sqlite3* db_ = nullptr;
};

// Removes a database file and its rollback journal.
void removeDatabase(const std::string& path);

// The process log grows with every logged operation; empty its file between
// iterations (it is open for appending, so writing goes on at the new end).
void emptyProcessLog();

// Registers fn as one way of an operation, timed in real time (the writes
// wait for the disk) and shown in milliseconds.
template <class Fn, class... Args>
benchmark::internal::Benchmark* sideBySide(const std::string& operation, const std::string& way, Fn&& fn,
                                           Args&&... args) {
    return benchmark::RegisterBenchmark((operation + "_" + way).c_str(), std::forward<Fn>(fn),
                                        std::forward<Args>(args)...)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

// Says that each iteration handles rows rows, for the rate in the results and
// the time per row in the ratio table.
void countRows(benchmark::State& state, int rows);

// The metadata library "./CVNConfig.cvn" with the locked version 1 of the
// model "Bench": a table Reading (Label text, Count integer, Value real)
// and a table Signal (Samples blob), inner names "<name>_1", in the working
// folder. The service and the metadata session stay open for the fixture's
// lifetime.
class ModelFixture {
public:
    ModelFixture();
    ~ModelFixture();
    ModelFixture(const ModelFixture&) = delete;
    ModelFixture& operator=(const ModelFixture&) = delete;

    // Makes the instance database of version 1 at path; session receives a
    // session on it. Returns the SQL that the creation echoed.
    std::string createInstance(const std::string& path, CorvaneSpace::CVNSession*& session);

    // Version 2 of the model: both tables linked in, a column Note (text)
    // added to Reading, locked.
    void addVersion2();

    CorvaneSpace::CVNService& service() { return service_; }

private:
    int addTable(const std::string& name);

    CorvaneSpace::CVNService service_;
    CorvaneSpace::CVNSession* metaSession_ = nullptr;
    CorvaneSpace::MetaDataManager* meta_ = nullptr;
    CorvaneSpace::MEntityModel model_;
    int readingId_ = 0;
    int signalId_ = 0;
};

// An instance database of version 1 made by the library and reached both
// ways at once: a library session with its data manager, and a raw handle on
// the same file, so that both ways read and write the same pages.
class InstanceFile {
public:
    // loadCache is the data manager's (1: load the metadata cache).
    InstanceFile(ModelFixture& model, const std::string& path, int loadCache);
    ~InstanceFile();
    InstanceFile(const InstanceFile&) = delete;
    InstanceFile& operator=(const InstanceFile&) = delete;

    CorvaneSpace::CVNSession* session() const { return session_; }
    CorvaneSpace::InstanceDataManager& manager() const { return *manager_; }
    RawDb& raw() const { return *raw_; }

private:
    CorvaneSpace::CVNSession* session_ = nullptr;
    std::unique_ptr<RawDb> raw_;
    std::unique_ptr<CorvaneSpace::InstanceDataManager> manager_;
};

}  // namespace cvnbench

#endif
