// Peak resident memory of one large commit side by side with sqlite3_exec
// of the same batch text built in memory. Each way runs in a child process
// of its own, forked from this small one: the library's child adds every row
// with addITableData and commits once, the raw child builds the batch text
// by appending each row's statement and runs it inside BEGIN/COMMIT. Each
// child reports its peak resident set (VmHWM) and the time of its commit
// work; the memory table at the end gives their ratio per batch size.
#include "service/InstanceDataManager.h"
#include "support/ChildMeasure.h"
#include "support/InsertBatch.h"
#include "support/SideBySide.h"

#include <memory>

namespace {

using namespace CorvaneSpace;

void commitLibrary(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    {
        CVNService service;
        cvnbench::checkInsertBatchText(service);
    }
    for (auto _ : state) {
        cvnbench::emptyProcessLog();
        const cvnbench::ChildFigures figures = cvnbench::inChildProcess([rows] {
            CVNService service;
            CVNSession* session = cvnbench::freshInsertSession(service);
            auto manager = std::make_unique<InstanceDataManager>(session, 0);
            ITableData row = cvnbench::insertBenchmarkRow();
            ResultMsg committed;
            const double seconds = cvnbench::secondsOf([&] {
                for (int i = 0; i < rows; ++i) {
                    row.columnValues[1] = std::to_string(i);
                    manager->addITableData(row, 0);
                }
                committed = session->commit();
            });
            cvnbench::require(committed, "commit");
            return std::vector<double>{seconds};
        });
        state.SetIterationTime(figures.values.at(0));
        cvnbench::countPeak(state, figures);
    }
    cvnbench::countRows(state, rows);
}

void commitRaw(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const cvnbench::ChildFigures figures = cvnbench::inChildProcess([rows] {
            cvnbench::removeDatabase(cvnbench::kInsertDatabase);
            cvnbench::RawDb db(cvnbench::kInsertDatabase);
            db.exec(cvnbench::kCreateInsertTable);
            const std::string batch = cvnbench::insertBatchText(rows);
            const double seconds = cvnbench::secondsOf([&] {
                db.exec("BEGIN");
                db.exec(batch);
                db.exec("COMMIT");
            });
            return std::vector<double>{seconds};
        });
        state.SetIterationTime(figures.values.at(0));
        cvnbench::countPeak(state, figures);
    }
    cvnbench::countRows(state, rows);
}

const bool registered = [] {
    for (int rows : {100000, 300000}) {
        cvnbench::sideBySideInChild("CommitMemory", "Library", commitLibrary)->Arg(rows);
        cvnbench::sideBySideInChild("CommitMemory", "Raw", commitRaw)->Arg(rows);
    }
    return true;
}();

}  // namespace
