// The row queries of RowReadsBench read in a fresh process. There every
// iteration gets memory that the allocator took from the system in an
// earlier one; here each run is a child of its own that reads the table
// twice, the first time with an allocator that still has to take the memory
// of every record from the system, the second time as RowReadsBench's loop
// does. The time shown is the first read's; the counters give the second's,
// the ratio of the two, and what the first one made the child hold.
//
// The benchmark's own process reads nothing large: the files are filled
// through the raw API and closed before any child is forked.
#include "service/InstanceDataManager.h"
#include "support/ChildMeasure.h"
#include "support/ReadingRows.h"
#include "support/SideBySide.h"

#include <list>

namespace {

using namespace CorvaneSpace;

constexpr int kSizes[] = {100000, 300000};

std::string readsFile(int rows) { return "fresh-" + std::to_string(rows) + ".db"; }

// The metadata library and an instance file per size, made on first use;
// every connection is closed again before a child is forked.
void makeFiles() {
    static bool made = false;
    if (made) {
        return;
    }
    cvnbench::ModelFixture model;
    for (int rows : kSizes) {
        cvnbench::InstanceFile file(model, readsFile(rows), 0);
        cvnbench::fillReadings(file.raw().get(), rows);
    }
    made = true;
}

// In a child: opens what open opens, then times the read that it returns
// twice, and shows the figures. A read returns the number of rows it read.
template <class Open>
void readTwiceInChild(benchmark::State& state, Open open) {
    const int rows = static_cast<int>(state.range(0));
    makeFiles();
    const std::string path = readsFile(rows);
    for (auto _ : state) {
        const cvnbench::ChildFigures figures = cvnbench::inChildProcess([&] {
            const auto read = open(path);
            std::size_t count = 0;
            const double before = static_cast<double>(cvnbench::residentKb());
            const double first = cvnbench::secondsOf([&] { count = read(); });
            cvnbench::require(count == static_cast<std::size_t>(rows), "the first read's rows");
            const double second = cvnbench::secondsOf([&] { count = read(); });
            cvnbench::require(count == static_cast<std::size_t>(rows), "the second read's rows");
            return std::vector<double>{first, second, before};
        });
        const double first = figures.values.at(0);
        const double second = figures.values.at(1);
        const double heldKb = static_cast<double>(figures.peakKb) - figures.values.at(2);
        state.SetIterationTime(first);
        cvnbench::countPeak(state, figures);
        state.counters["warm_ms"] = second * 1e3;
        state.counters["first/warm"] = first / second;
        state.counters["read_MB"] = heldKb / 1024.0;
        state.counters["kB/row"] = heldKb / rows;
    }
    cvnbench::countRows(state, rows);
}

// The child ends without freeing what it opened: its exit does that.
void firstReadCached(benchmark::State& state) {
    readTwiceInChild(state, [](const std::string& path) {
        auto* service = new CVNService;
        CVNSession* session = nullptr;
        cvnbench::require(service->createSession(path, session), "open " + path);
        auto* manager = new InstanceDataManager(session, 1);
        return [manager] {
            std::list<ITableData> read;
            cvnbench::require(manager->getITableData("Reading_1", {}, read, nullptr), "cached read");
            return read.size();
        };
    });
}

void firstReadRaw(benchmark::State& state) {
    readTwiceInChild(state, [](const std::string& path) {
        auto* db = new cvnbench::RawDb(path);
        return [db] { return cvnbench::readRawReadings(db->get()).size(); };
    });
}

const bool registered = [] {
    for (int rows : kSizes) {
        cvnbench::sideBySideInChild("FirstRead", "Cached", firstReadCached)->Arg(rows);
        cvnbench::sideBySideInChild("FirstRead", "Raw", firstReadRaw)->Arg(rows);
    }
    return true;
}();

}  // namespace
