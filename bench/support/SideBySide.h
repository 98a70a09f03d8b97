#ifndef BENCH_SUPPORT_SIDEBYSIDE_H
#define BENCH_SUPPORT_SIDEBYSIDE_H

// What the side-by-side benchmarks share: a temporary working folder for the
// whole run, a sink for the commit's echo, SQLite's own exec, and a reporter
// that prints the library/raw ratio of each pair of benchmarks at the end.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct sqlite3;

namespace cvnbench {

// Made and entered at the start of the run, left and removed at its end, so
// the databases and the process log of the run stay in it.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder();
    ~TemporaryWorkingFolder();
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;
    bool ready() const { return !path_.empty(); }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Standard output swallowed while it lives: the commit echoes every batch.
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

// Removes a database file and its rollback journal.
void removeDatabase(const std::string& path);

// The process log grows with every logged operation; empty its file between
// iterations (it is open for appending, so writing goes on at the new end).
void emptyProcessLog();

// sqlite3_exec of sql; on failure the benchmark is stopped with SQLite's
// message and false comes back.
bool exec(sqlite3* db, const std::string& sql, benchmark::State& state);

// One pair of benchmarks to compare: the library's way and the raw one, run
// with the same arguments.
struct Pair {
    std::string library;
    std::string raw;
};

// Prints the runs as usual and keeps each one's real time per iteration (the
// median when repeated); printRatios then gives, per pair and argument, both
// times, their ratio, and, for a numeric argument (a row count), the
// library's time per unit of it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void printRatios() const;

private:
    std::vector<Pair> pairs_;
    // Seconds, keyed by the benchmark's name, then its arguments.
    std::map<std::string, std::map<std::string, double>> seconds_;
};

// The main of a side-by-side benchmark binary: parses the flags, registers
// (through the given function) and runs the benchmarks inside a temporary
// working folder, and prints the ratios of the pairs.
int runSideBySide(int argc, char** argv, void (*registerBenchmarks)(), std::vector<Pair> pairs);

}  // namespace cvnbench

#endif
