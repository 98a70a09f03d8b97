#ifndef BENCH_SUPPORT_CHILDMEASURE_H
#define BENCH_SUPPORT_CHILDMEASURE_H

// Measurements that need a process of their own: the peak resident memory
// of one piece of work, and the time of work that meets an allocator which
// has not yet taken its memory from the system. Each run forks a child from
// the benchmark's process; the child does the work, times its steps and
// reports them, with its peak resident set, back through a pipe.
//
// A child starts with the resident set of the process it was forked from
// (its peak is never below that), so the benchmark's own process must stay
// small: such benchmarks do no large work in it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace cvnbench {

// What a child reported.
struct ChildFigures {
    // The work's own figures (the times of its steps, in seconds), in order.
    std::vector<double> values;
    // The child's resident set right after the fork and its peak at the end
    // (VmRSS and VmHWM), in kB.
    long startKb = 0;
    long peakKb = 0;
};

// Runs work in a child process and returns what it reported. The child's
// standard output goes to /dev/null: the library echoes every batch it
// commits, and neither the terminal nor a capture in memory should take it.
// A failure in the child (an exception, an abnormal end) ends the run.
ChildFigures inChildProcess(const std::function<std::vector<double>()>& work);

// This process's resident set now (VmRSS), in kB.
long residentKb();

// The seconds that fn takes on the steady clock.
template <class Fn>
double secondsOf(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Registers fn as one way of an operation like sideBySide, for benchmarks
// whose every iteration runs in a child: one iteration per run, its time the
// one that fn sets with SetIterationTime.
benchmark::internal::Benchmark* sideBySideInChild(const std::string& operation, const std::string& way,
                                                  void (*fn)(benchmark::State&));

// Says what the child of this iteration held: its peak resident set, shown
// in MB and put side by side with the raw way's in the memory table.
void countPeak(benchmark::State& state, const ChildFigures& figures);

}  // namespace cvnbench

#endif
