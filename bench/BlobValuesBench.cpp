// Blob reads and writes side by side with the raw C-API way: the library's
// getIBlobTableData and updateIBlobTableData, one call per row, against one
// prepared statement stepped per row with sqlite3_column_blob (copied into a
// new array, as the library hands one out) or a bound blob, on the same file.
// The reads are also measured one layer down, on a statement of the
// connection library, which writes no log lines.
#include "connection/ConnectionI.h"
#include "connection/StatementI.h"
#include "support/SideBySide.h"

#include <sqlite3.h>

#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace CorvaneSpace;

// Rows per file: many small values, fewer large ones.
int rowsFor(int doubles) { return doubles <= 1000 ? 100 : 10; }

class BlobFiles {
public:
    static BlobFiles& get() {
        static BlobFiles files;
        return files;
    }

    struct File {
        int rows = 0;
        std::vector<double> values;
        // Differs from values in every element. SQLite leaves a page that a
        // write would not change untouched, so the writes alternate between
        // the two to store a new value every time.
        std::vector<double> other;
        // Whether the rows hold other now. The file keeps it, not the
        // benchmark, because every repetition and both ways write the same
        // rows: a repetition starting over would store what is there.
        bool holdsOther = false;
        std::unique_ptr<cvnbench::InstanceFile> instance;

        // The one of the two that the rows do not hold, taken to be written.
        double* changed() {
            holdsOther = !holdsOther;
            return holdsOther ? other.data() : values.data();
        }
    };

    File& file(int doubles) {
        auto found = files_.find(doubles);
        if (found != files_.end()) {
            return found->second;
        }
        File& made = files_[doubles];
        made.rows = rowsFor(doubles);
        made.values.resize(static_cast<std::size_t>(doubles));
        for (int i = 0; i < doubles; ++i) {
            made.values[static_cast<std::size_t>(i)] = i * 0.5 - 3.25;
            made.other.push_back(i * 0.25 + 7.5);
        }
        made.instance = std::make_unique<cvnbench::InstanceFile>(model_, "blobs-" + std::to_string(doubles) + ".db", 0);
        cvnbench::RawDb& raw = made.instance->raw();
        raw.exec("BEGIN");
        for (int i = 0; i < made.rows; ++i) {
            raw.exec("insert into Signal_1(Samples_1) values(zeroblob(" + std::to_string(doubles * 8) + "))");
        }
        raw.exec("COMMIT");
        for (int id = 1; id <= made.rows; ++id) {
            cvnbench::require(made.instance->manager().updateIBlobTableData("Signal_1", "Samples_1",
                                                                            made.values.data(), doubles, id),
                              "write a blob");
        }
        return made;
    }

private:
    BlobFiles() = default;

    cvnbench::ModelFixture model_;
    std::map<int, File> files_;
};

void readLibrary(benchmark::State& state) {
    const int doubles = static_cast<int>(state.range(0));
    BlobFiles::File& file = BlobFiles::get().file(doubles);
    for (auto _ : state) {
        for (int id = 1; id <= file.rows; ++id) {
            double* data = nullptr;
            int count = 0;
            const ResultMsg read = file.instance->manager().getIBlobTableData("Signal_1", "Samples_1", id, data, count);
            if (read.code != 0 || count != doubles) {
                state.SkipWithError("read failed");
            }
            benchmark::DoNotOptimize(data);
            delete[] data;
        }
    }
    cvnbench::countRows(state, file.rows);
}

void readConnection(benchmark::State& state) {
    const int doubles = static_cast<int>(state.range(0));
    BlobFiles::File& file = BlobFiles::get().file(doubles);
    ConnectionI* connection = file.instance->session()->getPConnection();
    for (auto _ : state) {
        for (int id = 1; id <= file.rows; ++id) {
            StatementI* statement = nullptr;
            connection->createStatement(statement);
            double* data = nullptr;
            int count = 0;
            if (statement->getIBlobTableData("Signal_1", "Samples_1", id, data, count).code != 0 || count != doubles) {
                state.SkipWithError("read failed");
            }
            connection->releaseStatement(statement);
            benchmark::DoNotOptimize(data);
            delete[] data;
        }
    }
    cvnbench::countRows(state, file.rows);
}

void readRaw(benchmark::State& state) {
    const int doubles = static_cast<int>(state.range(0));
    BlobFiles::File& file = BlobFiles::get().file(doubles);
    sqlite3* db = file.instance->raw().get();
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT Samples_1 FROM Signal_1 WHERE rowid = ?1", -1, &stmt, nullptr);
        for (int id = 1; id <= file.rows; ++id) {
            sqlite3_bind_int(stmt, 1, id);
            if (sqlite3_step(stmt) != SQLITE_ROW) {
                state.SkipWithError("read failed");
            }
            const void* bytes = sqlite3_column_blob(stmt, 0);
            const int size = sqlite3_column_bytes(stmt, 0);
            double* data = new double[static_cast<std::size_t>(size) / sizeof(double)];
            std::memcpy(data, bytes, static_cast<std::size_t>(size));
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(data);
            delete[] data;
        }
        sqlite3_finalize(stmt);
    }
    cvnbench::countRows(state, file.rows);
}

void writeLibrary(benchmark::State& state) {
    const int doubles = static_cast<int>(state.range(0));
    BlobFiles::File& file = BlobFiles::get().file(doubles);
    for (auto _ : state) {
        double* values = file.changed();
        for (int id = 1; id <= file.rows; ++id) {
            if (file.instance->manager().updateIBlobTableData("Signal_1", "Samples_1", values, doubles, id).code != 0) {
                state.SkipWithError("write failed");
            }
        }
    }
    cvnbench::countRows(state, file.rows);
}

void writeRaw(benchmark::State& state) {
    const int doubles = static_cast<int>(state.range(0));
    BlobFiles::File& file = BlobFiles::get().file(doubles);
    sqlite3* db = file.instance->raw().get();
    for (auto _ : state) {
        const double* values = file.changed();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Signal_1 SET Samples_1 = ?1 WHERE rowid = ?2", -1, &stmt, nullptr);
        for (int id = 1; id <= file.rows; ++id) {
            sqlite3_bind_blob64(stmt, 1, values, static_cast<sqlite3_uint64>(doubles) * sizeof(double),
                                SQLITE_STATIC);
            sqlite3_bind_int(stmt, 2, id);
            if (sqlite3_step(stmt) != SQLITE_DONE) {
                state.SkipWithError("write failed");
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }
    cvnbench::countRows(state, file.rows);
}

// Size by size, each library call next to its raw way.
const bool registered = [] {
    // glibc moves its mmap threshold up after the first large free, so
    // whichever benchmark happens to run after that would get its 8 MB
    // buffers without page faults and the other would not. A fixed threshold
    // (glibc's default value) gives every way the same allocator.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    for (int doubles : {1000, 100000, 1000000}) {
        cvnbench::sideBySide("BlobRead", "Library", readLibrary)->Arg(doubles);
        cvnbench::sideBySide("BlobRead", "Connection", readConnection)->Arg(doubles);
        cvnbench::sideBySide("BlobRead", "Raw", readRaw)->Arg(doubles);
        cvnbench::sideBySide("BlobWrite", "Library", writeLibrary)->Arg(doubles);
        cvnbench::sideBySide("BlobWrite", "Raw", writeRaw)->Arg(doubles);
    }
    return true;
}();

}  // namespace
