// What the side-by-side benchmarks share: a temporary working folder, a
// metadata library with one model, the instance database made from it, and
// a raw SQLite handle for the C-API way of doing the same work.
#ifndef BENCH_BENCHFIXTURE_H
#define BENCH_BENCHFIXTURE_H

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"
#include "CVNCommonTools/StringHelper.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace bench {

using namespace CorvaneSpace;

// Makes a fresh temporary folder the working folder for its lifetime and
// removes it with everything in it afterwards.
class TempFolder {
public:
    TempFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Sends what the library echoes to standard output (every commit's batch,
// the cached row query's SELECT) into a buffer for its lifetime.
class QuietOutput {
public:
    QuietOutput() : previous_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~QuietOutput() { std::cout.rdbuf(previous_); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

    // What was echoed since the last take; the buffer starts empty again.
    std::string take() {
        std::string text = sink_.str();
        sink_.str(std::string());
        return text;
    }

private:
    std::ostringstream sink_;
    std::streambuf* previous_;
};

inline void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

inline void require(const ResultMsg& result, const std::string& what) {
    require(result.code == 0, what + " failed: " + std::to_string(result.code) + " " + result.msg);
}

// A raw SQLite handle, closed with its statements' finalisation left to the
// caller.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        require(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                    SQLITE_OK,
                "open " + path);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* get() const { return db_; }
    void exec(const std::string& sql) const {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        const std::string text = message != nullptr ? message : "";
        sqlite3_free(message);
        require(rc == SQLITE_OK, "exec: " + text);
    }

private:
    sqlite3* db_ = nullptr;
};

// One column definition of model version 1.
inline MNormalColumn columnOf(const std::string& name, int dataType, int tableId, int version) {
    MNormalColumn column;
    column.Name = name;
    column.DataType = dataType;
    column.T_M_EntityTableID = tableId;
    column.Version = version;
    return column;
}

// The metadata library "./CVNConfig.cvn" with the locked version 1 of the
// model "Bench": a table Reading (Label text, Count integer, Value real)
// and a table Signal (Samples blob), inner names "<name>_1", in the working
// folder. The service and the metadata session stay open for the fixture's
// lifetime.
class ModelFixture {
public:
    ModelFixture() {
        QuietOutput quiet;
        require(service_.createSession("./CVNConfig.cvn", metaSession_), "open the metadata library");
        metaSession_->createMetaDataManager(meta_);
        require(meta_->createMetaDataDBTables(), "create the metadata tables");
        model_.Name = "Bench";
        require(meta_->addEntityModel(model_), "add the model");
        readingId_ = addTable("Reading");
        signalId_ = addTable("Signal");
        require(meta_->addMNormalColumn(columnOf("Label", 2, readingId_, 1)), "add Label");
        require(meta_->addMNormalColumn(columnOf("Count", 1, readingId_, 1)), "add Count");
        require(meta_->addMNormalColumn(columnOf("Value", 3, readingId_, 1)), "add Value");
        require(meta_->addMNormalColumn(columnOf("Samples", 6, signalId_, 1)), "add Samples");
        require(meta_->lockEntityModelVersion(model_.ID), "lock version 1");
    }
    ~ModelFixture() {
        delete meta_;
        delete metaSession_;
    }
    ModelFixture(const ModelFixture&) = delete;
    ModelFixture& operator=(const ModelFixture&) = delete;

    // Makes the instance database of version 1 at path; session receives a
    // session on it. Returns the SQL that the creation echoed.
    std::string createInstance(const std::string& path, CVNSession*& session) {
        QuietOutput quiet;
        InstanceDataManager* creator = nullptr;
        metaSession_->createInstanceDataManager(creator, 0);
        IEntityModel info;
        info.name = "Bench";
        info.version = 1;
        info.location = path;
        const ResultMsg created = creator->createEntityModelInstance_Create(info, session, 1);
        delete creator;
        require(created, "create " + path);
        return quiet.take();
    }

    // Version 2 of the model: both tables linked in, a column Note (text)
    // added to Reading, locked.
    void addVersion2() {
        QuietOutput quiet;
        MEntityModel next;
        next.Name = "Bench";
        require(meta_->addEntityModel(next), "add version 2");
        for (int tableId : {readingId_, signalId_}) {
            MTable stored;
            meta_->getMTableById(tableId, stored);
            stored.T_M_EntityModelID = next.ID;
            require(meta_->addMTable(stored), "link a table into version 2");
        }
        require(meta_->addMNormalColumn(columnOf("Note", 2, readingId_, 2)), "add Note");
        require(meta_->lockEntityModelVersion(next.ID), "lock version 2");
    }

    CVNService& service() { return service_; }
    CVNSession* metaSession() const { return metaSession_; }

private:
    int addTable(const std::string& name) {
        MTable table;
        table.Name = name;
        table.Version = 1;
        table.T_M_EntityModelID = model_.ID;
        const ResultMsg added = meta_->addMTable(table);
        require(added, "add table " + name);
        return StringHelper::string2int(added.msg);
    }

    CVNService service_;
    CVNSession* metaSession_ = nullptr;
    MetaDataManager* meta_ = nullptr;
    MEntityModel model_;
    int readingId_ = 0;
    int signalId_ = 0;
};

}  // namespace bench

#endif
