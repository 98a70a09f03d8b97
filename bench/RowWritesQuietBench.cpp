// The bulk inserts of RowWritesBench with the process log's lines off: the
// library reads "CVlog.conf" from the working folder when it first logs, and
// this one disables every level. The file is written before anything in
// this process logs (no other benchmark runs in it), and every run checks
// afterwards that no log file holds a line. What the library costs over
// sqlite3_exec here is its own work on the rows, not the log's.
#include "support/InsertBatch.h"
#include "support/SideBySide.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void writeQuietConfiguration() {
    std::ofstream conf("CVlog.conf");
    conf << "* GLOBAL:\n    ENABLED = false\n";
    cvnbench::require(static_cast<bool>(conf.flush()), "write CVlog.conf");
}

void requireNoLogLines() {
    for (const auto& entry : fs::recursive_directory_iterator(fs::current_path())) {
        if (entry.is_regular_file() && entry.path().extension() == ".log") {
            cvnbench::require(fs::file_size(entry.path()) == 0, entry.path().string() + " holds log lines");
        }
    }
}

void insertQuietLibrary(benchmark::State& state) {
    static bool configured = false;
    if (!configured) {
        writeQuietConfiguration();
        configured = true;
    }
    cvnbench::insertRowsLibrary(state);
    requireNoLogLines();
}

const bool registered = [] {
    for (int rows : {10000, 100000, 300000}) {
        cvnbench::sideBySide("InsertRowsQuiet", "Library", insertQuietLibrary)->Arg(rows);
        cvnbench::sideBySide("InsertRowsQuiet", "Raw", cvnbench::insertRowsRaw)->Arg(rows);
    }
    return true;
}();

}  // namespace
