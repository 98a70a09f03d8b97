#include "support/SideBySide.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace cvnbench {

TemporaryWorkingFolder::TemporaryWorkingFolder() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "cvn-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
        fs::current_path(path_);
    }
}

TemporaryWorkingFolder::~TemporaryWorkingFolder() {
    fs::current_path(previous_);
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

EchoSink::EchoSink() : previous_(std::cout.rdbuf(sink_.rdbuf())) {}

EchoSink::~EchoSink() { std::cout.rdbuf(previous_); }

std::string EchoSink::take() {
    std::string text = sink_.str();
    sink_.str(std::string());
    return text;
}

void removeDatabase(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + "-journal", ignored);
}

void emptyProcessLog() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("log", ec)) {
        std::error_code ignored;
        fs::resize_file(entry.path(), 0, ignored);
    }
}

bool exec(sqlite3* db, const std::string& sql, benchmark::State& state) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        state.SkipWithError(message != nullptr ? message : "sqlite3_exec failed");
        sqlite3_free(message);
        return false;
    }
    return true;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if ((single || median) && !run.error_occurred && run.iterations > 0) {
            seconds_[run.run_name.function_name][run.run_name.args] =
                run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }
}

void RatioReporter::printRatios() const {
    for (const Pair& pair : pairs_) {
        auto library = seconds_.find(pair.library);
        auto raw = seconds_.find(pair.raw);
        if (library == seconds_.end() || raw == seconds_.end()) {
            continue;
        }
        std::printf("\n%s vs %s\n%10s %14s %14s %8s %16s\n", pair.library.c_str(), pair.raw.c_str(), "arg",
                    "library ms", "raw ms", "ratio", "library us/arg");
        std::vector<std::pair<long, std::string>> args;
        for (const auto& entry : library->second) {
            args.emplace_back(entry.first.empty() ? 0 : std::stol(entry.first), entry.first);
        }
        std::sort(args.begin(), args.end());
        for (const auto& arg : args) {
            auto rawTime = raw->second.find(arg.second);
            if (rawTime == raw->second.end()) {
                continue;
            }
            const double lib = library->second.at(arg.second);
            std::printf("%10s %14.2f %14.2f %8.2f", arg.second.empty() ? "-" : arg.second.c_str(), lib * 1e3,
                        rawTime->second * 1e3, lib / rawTime->second);
            if (arg.first > 0) {
                std::printf(" %16.2f", lib * 1e6 / static_cast<double>(arg.first));
            }
            std::printf("\n");
        }
    }
}

int runSideBySide(int argc, char** argv, void (*registerBenchmarks)(), std::vector<Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TemporaryWorkingFolder folder;
    if (!folder.ready()) {
        std::fprintf(stderr, "no temporary working folder\n");
        return 1;
    }
    registerBenchmarks();
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace cvnbench
