// Operations whose cost does not depend on the number of rows, side by side
// with the raw C-API way of the same work: creating an instance database,
// loading the metadata cache and upgrading to the next model version. The
// raw way reads the same definitions with prepare/step loops that copy every
// value into strings, and runs the SQL that the library echoes with
// sqlite3_exec in one transaction. That SQL must be all the library writes:
// before the run, the raw way's files are checked to hold what the library's
// hold.
#include "support/SideBySide.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace CorvaneSpace;

// Every value of every row of sql as text, the way the raw side reads.
std::vector<std::string> rawRead(sqlite3* db, const std::string& sql) {
    std::vector<std::string> values;
    sqlite3_stmt* stmt = nullptr;
    cvnbench::require(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK, "prepare " + sql);
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            values.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
        }
    }
    sqlite3_finalize(stmt);
    return values;
}

// The reads of a cache load: the information row (when instance is not
// null), then the model version, its owned and linked tables and its visible
// columns.
std::size_t rawReadModel(sqlite3* instance, sqlite3* library, int version) {
    std::size_t values = 0;
    if (instance != nullptr) {
        values += rawRead(instance,
                          "SELECT Name,Version, CheckCode,type, description, isEncrypted, location,"
                          "MProjectGUID, M_CVQVersion from T_I_EntityModelInstanceInfo")
                      .size();
    }
    const std::vector<std::string> model =
        rawRead(library, "SELECT ID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased, DisplayName "
                         "from T_M_EntityModel where Version = " +
                             std::to_string(version) + " and Name = 'Bench'");
    cvnbench::require(!model.empty(), "no model version");
    const std::string& id = model.front();
    const std::string v = std::to_string(version);
    values += rawRead(library, "SELECT * from T_M_EntityTable where T_M_EntityModelID = " + id).size();
    values += rawRead(library,
                      "select A.ID, A.Name, A.Version, A.Description, A.isDeleted, A.addVersion, A.delVersion, "
                      "A.DisplayName, A.innerName, A.countType from t_m_entitytable A, t_m_r_modeltable B "
                      "where A.ID = B.t_m_entitytableID and B.t_m_entitymodelID = " +
                          id)
                  .size();
    values += rawRead(library,
                      "SELECT A.* from T_M_NormalColumn A, T_M_R_MODELTABLE B where B.T_M_EntityModelID = " + id +
                          " and A.T_M_EntityTableID = B.T_M_EntityTableID and A.addVersion <= " + v +
                          " and ((A.delVersion=0) or (A.delVersion> " + v + "))")
                  .size();
    return values;
}

// The schema and every stored value of a database file.
std::vector<std::string> contentsOf(const std::string& path) {
    cvnbench::RawDb db(path);
    std::vector<std::string> contents = rawRead(db.get(), "SELECT type, name, sql from sqlite_master order by name");
    const std::vector<std::string> tables =
        rawRead(db.get(), "SELECT name from sqlite_master where type = 'table' order by name");
    for (const std::string& table : tables) {
        const std::vector<std::string> values = rawRead(db.get(), "SELECT * from \"" + table + "\" order by rowid");
        contents.push_back(table + ": " + std::to_string(values.size()) + " values");
        contents.insert(contents.end(), values.begin(), values.end());
    }
    return contents;
}

// The metadata library with versions 1 and 2, one instance database of
// version 1 ("v1.db") left untouched as the source of every upgrade, and the
// SQL texts that the library echoes when it creates and when it upgrades.
class LifecycleFiles {
public:
    static LifecycleFiles& get() {
        static LifecycleFiles files;
        return files;
    }

    cvnbench::ModelFixture& model() { return model_; }
    const std::string& createSql() const { return createSql_; }
    const std::string& upgradeSql() const { return upgradeSql_; }

    // A fresh copy of "v1.db" at path.
    static void copyVersion1(const std::string& path) {
        std::filesystem::copy_file("v1.db", path, std::filesystem::copy_options::overwrite_existing);
    }

private:
    LifecycleFiles() {
        model_.addVersion2();
        CVNSession* session = nullptr;
        createSql_ = model_.createInstance("v1.db", session);
        delete session;
        copyVersion1("capture.db");
        cvnbench::require(model_.service().createSession("capture.db", session), "open capture.db");
        {
            InstanceDataManager manager(session, 1);
            cvnbench::EchoSink echo;
            cvnbench::require(manager.upgradeVersion(2), "upgrade");
            upgradeSql_ = echo.take();
        }
        delete session;
        cvnbench::require(!createSql_.empty() && !upgradeSql_.empty(), "the library echoed no SQL");

        cvnbench::RawDb("check.db").exec("BEGIN;" + createSql_ + "COMMIT;");
        cvnbench::require(contentsOf("check.db") == contentsOf("v1.db"),
                          "the echoed creation SQL makes another file than the library's");
        copyVersion1("check.db");
        cvnbench::RawDb("check.db").exec("BEGIN;" + upgradeSql_ + "COMMIT;");
        cvnbench::require(contentsOf("check.db") == contentsOf("capture.db"),
                          "the echoed upgrade SQL makes another file than the library's");
        cvnbench::removeDatabase("check.db");
        cvnbench::removeDatabase("capture.db");
    }

    cvnbench::ModelFixture model_;
    std::string createSql_;
    std::string upgradeSql_;
};

void createLibrary(benchmark::State& state) {
    LifecycleFiles& files = LifecycleFiles::get();
    for (auto _ : state) {
        CVNSession* session = nullptr;
        files.model().createInstance("made.db", session);
        state.PauseTiming();
        delete session;
        std::filesystem::remove("made.db");
        cvnbench::emptyProcessLog();
        state.ResumeTiming();
    }
}

void createRaw(benchmark::State& state) {
    LifecycleFiles& files = LifecycleFiles::get();
    cvnbench::RawDb library("CVNConfig.cvn");
    for (auto _ : state) {
        // The creation reads the definitions, makes the file and writes it.
        benchmark::DoNotOptimize(rawReadModel(nullptr, library.get(), 1));
        auto made = std::make_unique<cvnbench::RawDb>("made.db");
        made->exec("BEGIN;" + files.createSql() + "COMMIT;");
        state.PauseTiming();
        made.reset();
        std::filesystem::remove("made.db");
        state.ResumeTiming();
    }
}

void loadCacheLibrary(benchmark::State& state) {
    LifecycleFiles& files = LifecycleFiles::get();
    CVNSession* session = nullptr;
    cvnbench::require(files.model().service().createSession("v1.db", session), "open v1.db");
    {
        InstanceDataManager manager(session, 0);
        for (auto _ : state) {
            benchmark::DoNotOptimize(manager.initialMetaDataCache());
        }
    }
    delete session;
}

void loadCacheRaw(benchmark::State& state) {
    LifecycleFiles::get();
    cvnbench::RawDb instance("v1.db");
    for (auto _ : state) {
        // The load opens the metadata library for each call and closes it.
        cvnbench::RawDb library("CVNConfig.cvn");
        benchmark::DoNotOptimize(rawReadModel(instance.get(), library.get(), 1));
    }
}

void upgradeLibrary(benchmark::State& state) {
    LifecycleFiles& files = LifecycleFiles::get();
    cvnbench::EchoSink echo;
    for (auto _ : state) {
        state.PauseTiming();
        cvnbench::emptyProcessLog();
        LifecycleFiles::copyVersion1("work.db");
        CVNSession* session = nullptr;
        cvnbench::require(files.model().service().createSession("work.db", session), "open work.db");
        auto manager = std::make_unique<InstanceDataManager>(session, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(manager->upgradeVersion(2));
        state.PauseTiming();
        manager.reset();
        delete session;
        echo.take();
        state.ResumeTiming();
    }
    std::filesystem::remove("work.db");
}

void upgradeRaw(benchmark::State& state) {
    LifecycleFiles& files = LifecycleFiles::get();
    for (auto _ : state) {
        state.PauseTiming();
        LifecycleFiles::copyVersion1("work.db");
        auto instance = std::make_unique<cvnbench::RawDb>("work.db");
        state.ResumeTiming();
        // The upgrade reads version 2, runs its statements and reads the
        // definitions again for the cache.
        {
            cvnbench::RawDb library("CVNConfig.cvn");
            benchmark::DoNotOptimize(rawReadModel(instance->get(), library.get(), 2));
        }
        instance->exec("BEGIN;" + files.upgradeSql() + "COMMIT;");
        {
            cvnbench::RawDb library("CVNConfig.cvn");
            benchmark::DoNotOptimize(rawReadModel(instance->get(), library.get(), 2));
        }
        state.PauseTiming();
        instance.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove("work.db");
}

const bool registered = [] {
    cvnbench::sideBySide("CreateInstance", "Library", createLibrary);
    cvnbench::sideBySide("CreateInstance", "Raw", createRaw);
    cvnbench::sideBySide("LoadMetadataCache", "Library", loadCacheLibrary);
    cvnbench::sideBySide("LoadMetadataCache", "Raw", loadCacheRaw);
    cvnbench::sideBySide("UpgradeVersion", "Library", upgradeLibrary);
    cvnbench::sideBySide("UpgradeVersion", "Raw", upgradeRaw);
    return true;
}();

}  // namespace
