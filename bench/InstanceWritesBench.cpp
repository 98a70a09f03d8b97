// The write path's operations whose cost does not grow with a row count,
// side by side with SQLite running the same SQL: creating an instance
// database (createEntityModelInstance_Create) and upgrading one to the next
// model version (upgradeVersion). The raw way runs, on a file of the same
// kind, the batches that the library echoed, in one transaction as the
// library does; it leaves out the metadata reads that the library makes
// first, so its ratio is an upper bound of the library's own overhead.
#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"
#include "service/records/InstanceRecords.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace CorvaneSpace;
using cvnbench::exec;

constexpr const char* kLibrary = "./CVNConfig.cvn";
constexpr const char* kInstance = "inst.db";
constexpr const char* kTemplate = "template.db";
constexpr int kTables = 10;
constexpr int kColumnsPerTable = 8;

std::string number(int value) { return StringHelper::int2String(value); }

// Commits sql on the session; the new row's ID from a trailing max(ID).
int insertRow(CVNSession* session, const std::string& sql, const std::string& table) {
    session->addSqlStr(sql + ";select max(ID) from " + table + ";");
    return StringHelper::string2int(session->commit().msg);
}

int addModel(CVNSession* session, int version) {
    return insertRow(session,
                     "insert into T_M_EntityModel(Name,Version,Type,Description,isVersionLocked,isDeleted,"
                     "isReleased,DisplayName) values('M'," + number(version) + ",'0','',1,0,0,'')",
                     "T_M_EntityModel");
}

int addTable(CVNSession* session, int model, const std::string& name, int version) {
    const int id = insertRow(session,
                             "insert into T_M_EntityTable(Name,Version,Description,T_M_EntityModelID,IsDeleted,"
                             "addVersion,delVersion,DisplayName,innerName,countType) values('" + name + "'," +
                                 number(version) + ",''," + number(model) + ",0," + number(version) + ",0,'','" +
                                 name + "_" + number(version) + "',0)",
                             "T_M_EntityTable");
    insertRow(session,
              "insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(" + number(model) + "," +
                  number(id) + ")",
              "T_M_R_ModelTable");
    return id;
}

void addColumn(CVNSession* session, int table, const std::string& name, int dataType, int version) {
    insertRow(session,
              "insert into T_M_NormalColumn(Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,"
              "isAutoIncrement,MaxLength,MinLength,NumLength,NumPresision,T_M_EntityViewID,"
              "T_M_EntityTableID,isDeleted,addVersion,delVersion,DisplayName,innerName,T_M_EntityModelID,"
              "isFindKey,FkType,FkTableID,interfaceAttrType) values('" + name + "'," + number(version) + ",'',''," +
                  number(dataType) + ",0,0,0,256,0,10,3,-1," + number(table) + ",0," + number(version) + ",0,'','" +
                  name + "_" + number(version) + "',NULL,0,0,-1,0)",
              "T_M_NormalColumn");
}

// Model M: version 1 with kTables tables of kColumnsPerTable columns of the
// three value kinds; version 2 keeps them, adds a column to each and two
// tables of its own.
bool writeMetadataLibrary(CVNService& service) {
    CVNSession* session = nullptr;
    service.createSession(kLibrary, session);
    if (session == nullptr) {
        return false;
    }
    MetaDataManager manager(session);
    bool ok = manager.createMetaDataDBTables().code == 0;
    const int v1 = addModel(session, 1);
    const int v2 = addModel(session, 2);
    for (int t = 0; t < kTables; ++t) {
        const int table = addTable(session, v1, "Table" + number(t), 1);
        for (int c = 0; c < kColumnsPerTable; ++c) {
            addColumn(session, table, "Column" + number(c), 1 + (c % 3), 1);
        }
        insertRow(session,
                  "insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(" + number(v2) + "," +
                      number(table) + ")",
                  "T_M_R_ModelTable");
        addColumn(session, table, "Added", 2, 2);
    }
    for (int t = 0; t < 2; ++t) {
        const int table = addTable(session, v2, "New" + number(t), 2);
        for (int c = 0; c < kColumnsPerTable; ++c) {
            addColumn(session, table, "Column" + number(c), 1 + (c % 3), 2);
        }
    }
    delete session;
    return ok && v1 > 0 && v2 > 0;
}

IEntityModel instanceOf(int version, const std::string& path) {
    IEntityModel info;
    info.name = "M";
    info.version = version;
    info.location = path;
    return info;
}

// Creates the instance database at path; the echoed SQL in echoed.
ResultMsg createInstance(CVNService& service, int version, const std::string& path, cvnbench::EchoSink& echo,
                         std::string& echoed) {
    CVNSession* library = nullptr;
    service.createSession(kLibrary, library);
    InstanceDataManager creator(library, 0);
    CVNSession* made = nullptr;
    echo.take();
    ResultMsg result = creator.createEntityModelInstance_Create(instanceOf(version, path), made, 0);
    echoed = echo.take();
    delete made;
    delete library;
    return result;
}

// The library, the template instance at version 1, and the SQL of both
// operations as the library ran them. Set up once per process.
struct Fixture {
    bool ready = false;
    std::string creationSql;
    std::string upgradeSql;
};

const Fixture& fixture(CVNService& service, cvnbench::EchoSink& echo) {
    static Fixture made = [&] {
        Fixture f;
        if (!writeMetadataLibrary(service)) {
            return f;
        }
        cvnbench::removeDatabase(kTemplate);
        if (createInstance(service, 1, kTemplate, echo, f.creationSql).code != 0) {
            return f;
        }
        fs::copy_file(kTemplate, kInstance, fs::copy_options::overwrite_existing);
        CVNSession* session = nullptr;
        service.createSession(kInstance, session);
        {
            InstanceDataManager manager(session, 1);
            echo.take();
            const ResultMsg upgraded = manager.upgradeVersion(2);
            f.upgradeSql = echo.take();
            f.ready = upgraded.code == 0 && !f.upgradeSql.empty();
        }
        delete session;
        return f;
    }();
    return made;
}

void BM_CreateEntityModelInstance(benchmark::State& state) {
    cvnbench::EchoSink echo;
    CVNService service;
    if (!fixture(service, echo).ready) {
        state.SkipWithError("no metadata library");
        return;
    }
    std::string echoed;
    for (auto _ : state) {
        state.PauseTiming();
        cvnbench::emptyProcessLog();
        cvnbench::removeDatabase(kInstance);
        state.ResumeTiming();
        const ResultMsg made = createInstance(service, 1, kInstance, echo, echoed);
        if (made.code != 0) {
            state.SkipWithError(made.msg.c_str());
            break;
        }
    }
}

// Runs sql in one transaction on a database file opened as the raw way opens it.
void runRaw(benchmark::State& state, const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (exec(db, "BEGIN", state) && exec(db, sql, state)) {
        exec(db, "COMMIT", state);
    }
    sqlite3_close_v2(db);
}

void BM_UpgradeVersion(benchmark::State& state) {
    cvnbench::EchoSink echo;
    CVNService service;
    if (!fixture(service, echo).ready) {
        state.SkipWithError("no metadata library");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        cvnbench::emptyProcessLog();
        cvnbench::removeDatabase(kInstance);
        fs::copy_file(kTemplate, kInstance);
        CVNSession* session = nullptr;
        service.createSession(kInstance, session);
        InstanceDataManager* manager = new InstanceDataManager(session, 1);
        state.ResumeTiming();

        const ResultMsg upgraded = manager->upgradeVersion(2);

        state.PauseTiming();
        delete manager;
        delete session;
        echo.take();
        state.ResumeTiming();
        if (upgraded.code != 0) {
            state.SkipWithError(upgraded.msg.c_str());
            break;
        }
    }
}

// The raw way of one operation: its SQL, as the library echoed it, on a new
// file (the creation) or on a copy of the template at version 1 (the upgrade).
void BM_SqliteExecSameSql(benchmark::State& state, std::string Fixture::*sql, bool fromTemplate) {
    cvnbench::EchoSink echo;
    CVNService service;
    const Fixture& f = fixture(service, echo);
    if (!f.ready) {
        state.SkipWithError("no metadata library");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        cvnbench::removeDatabase(kInstance);
        if (fromTemplate) {
            fs::copy_file(kTemplate, kInstance);
        }
        state.ResumeTiming();
        runRaw(state, kInstance, f.*sql);
    }
}

void registerBenchmarks() {
    for (auto* registered : {
             benchmark::RegisterBenchmark("BM_CreateEntityModelInstance", BM_CreateEntityModelInstance),
             benchmark::RegisterBenchmark("BM_SqliteExecCreationSql", BM_SqliteExecSameSql, &Fixture::creationSql,
                                          false),
             benchmark::RegisterBenchmark("BM_UpgradeVersion", BM_UpgradeVersion),
             benchmark::RegisterBenchmark("BM_SqliteExecUpgradeSql", BM_SqliteExecSameSql, &Fixture::upgradeSql, true),
         }) {
        registered->UseRealTime()->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return cvnbench::runSideBySide(argc, argv, registerBenchmarks,
                                   {{"BM_CreateEntityModelInstance", "BM_SqliteExecCreationSql"},
                                    {"BM_UpgradeVersion", "BM_SqliteExecUpgradeSql"}});
}
