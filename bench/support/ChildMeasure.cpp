/*
 * Runs a piece of work in a forked copy of the process and brings its timings and memory figures
 * back as text through a pipe. The parent forks, reads the pipe to its end and only then waits for
 * the child, since a child blocked on a full pipe would never exit. The report's first line is a
 * verdict that decides whether the parent parses the numbers or hands the failure text to require.
 */
#include "support/ChildMeasure.h"

#include "support/SideBySide.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cvnbench {

namespace {

// A field of /proc/self/status given in kB ("VmHWM:\t  1234 kB"); 0 when missing.
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon belongs to the compared prefix, so a longer field name that merely starts with
        // this one does not match. The number conversion then skips the blanks and stops before
        // "kB".
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

void writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        // A write to a pipe may take fewer bytes than offered, so the rest goes out in the next
        // round.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means that no write end is open any more. The parent must therefore close its own
        // copy of fds[1] before it reads, or this loop would never finish.
        if (got <= 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

// The child's side: its report is "ok" and the numbers, one a line, or
// "failed" and the reason.
[[noreturn]] void runChild(int reportFd, const std::function<std::vector<double>()>& work) {
    const long startKb = residentKb();
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    std::string report;
    try {
        const std::vector<double> values = work();
        report = "ok\n" + std::to_string(startKb) + "\n" + std::to_string(statusKb("VmHWM")) + "\n";
        char number[64];
        for (double value : values) {
            // Seventeen significant digits bring a double through text and back unchanged.
            std::snprintf(number, sizeof number, "%.17g\n", value);
            report += number;
        }
    } catch (const std::exception& failure) {
        report = std::string("failed\n") + failure.what();
    }
    writeAll(reportFd, report);
    ::close(reportFd);
    // No exit handlers: the parent's static objects are the parent's.
    ::_exit(0);
}

}  // namespace

long residentKb() { return statusKb("VmRSS"); }

ChildFigures inChildProcess(const std::function<std::vector<double>()>& work) {
    int fds[2];
    require(::pipe(fds) == 0, std::string("pipe: ") + std::strerror(errno));
    // What the parent has buffered must not be written twice.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    require(pid >= 0, std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], work);
    }
    ::close(fds[1]);
    const std::string report = readAll(fds[0]);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child whose work threw an exception still exits with 0 and is told apart by its verdict;
    // this catches one that a signal ended, for example.
    require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the measuring child did not end normally");
    std::istringstream lines(report);
    std::string verdict;
    std::getline(lines, verdict);
    if (verdict != "ok") {
        require(false, "in the measuring child: " + report.substr(report.find('\n') + 1));
    }
    ChildFigures figures;
    lines >> figures.startKb >> figures.peakKb;
    double value = 0.0;
    // The report "ok\n2048\n9000\n0.5\n" gives startKb 2048, peakKb 9000 and the single value 0.5;
    // the loop stops at the end of the text.
    while (lines >> value) {
        figures.values.push_back(value);
    }
    return figures;
}

benchmark::internal::Benchmark* sideBySideInChild(const std::string& operation, const std::string& way,
                                                  void (*fn)(benchmark::State&)) {
    return benchmark::RegisterBenchmark((operation + "_" + way).c_str(), fn)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

void countPeak(benchmark::State& state, const ChildFigures& figures) {
    state.counters["start_MB"] = static_cast<double>(figures.startKb) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(figures.peakKb) / 1024.0;
}

}  // namespace cvnbench
