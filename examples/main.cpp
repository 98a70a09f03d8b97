// A walk through the library for an application developer, along its main
// road: a metadata library with a versioned model, an instance database made
// from it, rows and blobs written and read, and an upgrade to the model's
// next version. Run it in an empty folder: the library writes its files
// ("CVNConfig.cvn", "log/", "DB_Log/") relative to the working folder.
#include "CVNCommonTools/LogManager.h"
#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"

#include <iostream>
#include <list>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

// Stops the walk with the step's name when a result is not success.
bool ok(const char* step, const ResultMsg& result) {
    if (result.code != 0) {
        std::cerr << step << " failed: code " << result.code << ", " << StringHelper::GBKToUTF8(result.msg)
                  << std::endl;
        return false;
    }
    std::cout << "-- " << step << ": ok" << (result.msg.empty() ? "" : ", ") << result.msg << std::endl;
    return true;
}

int newId(const ResultMsg& result) {
    return StringHelper::string2int(result.msg);
}

// A table definition of version 1, owned by the model version modelId.
MTable tableOf(const std::string& name, int modelId) {
    MTable table;
    table.Name = name;
    table.Version = 1;
    table.T_M_EntityModelID = modelId;
    return table;
}

MNormalColumn columnOf(const std::string& name, int dataType, int tableId, int version) {
    MNormalColumn column;
    column.Name = name;
    column.DataType = dataType;
    column.T_M_EntityTableID = tableId;
    column.Version = version;
    return column;
}

void addValue(ITableData& row, const std::string& column, int kind, const std::string& value) {
    row.columnNames[row.columnCount] = column;
    row.columnTypes[row.columnCount] = kind;
    row.columnValues[row.columnCount] = value;
    ++row.columnCount;
}

void printRows(const std::list<ITableData>& rows) {
    for (const ITableData& row : rows) {
        std::cout << "   ";
        for (int i = 0; i < row.columnCount; ++i) {
            std::cout << " " << row.columnNames[i] << "=" << row.columnValues[i];
        }
        std::cout << std::endl;
    }
}

int walk() {
    CVNService service;  // starts the process log, log/YYYYMMDD.log

    // ---- the metadata library: one model, version 1 with two tables
    CVNSession* metaSession = nullptr;
    if (!ok("open the metadata library", service.createSession("./CVNConfig.cvn", metaSession))) return 1;
    MetaDataManager* meta = nullptr;
    metaSession->createMetaDataManager(meta);
    if (!ok("create its tables", meta->createMetaDataDBTables())) return 1;

    MEntityModel model;
    model.Name = "Demo";
    if (!ok("add model Demo", meta->addEntityModel(model))) return 1;
    std::cout << "   model Demo is version " << model.Version << ", row " << model.ID << std::endl;

    const ResultMsg addedPerson = meta->addMTable(tableOf("Person", model.ID));
    if (!ok("add table Person", addedPerson)) return 1;
    const int personId = newId(addedPerson);
    const ResultMsg addedSignal = meta->addMTable(tableOf("Signal", model.ID));
    if (!ok("add table Signal", addedSignal)) return 1;
    const int signalId = newId(addedSignal);

    if (!ok("add column Person.Name", meta->addMNormalColumn(columnOf("Name", 2, personId, 1)))) return 1;
    if (!ok("add column Person.Age", meta->addMNormalColumn(columnOf("Age", 1, personId, 1)))) return 1;
    if (!ok("add column Signal.Samples", meta->addMNormalColumn(columnOf("Samples", 6, signalId, 1)))) return 1;
    if (!ok("lock version 1", meta->lockEntityModelVersion(model.ID))) return 1;
    if (!ok("release version 1", meta->releaseEntityModel(1, "Demo"))) return 1;

    // ---- the instance database of version 1
    InstanceDataManager* creator = nullptr;
    metaSession->createInstanceDataManager(creator, 0);
    IEntityModel info;
    info.name = "Demo";
    info.version = 1;
    info.location = "demo.db";
    CVNSession* dataSession = nullptr;
    if (!ok("create demo.db", creator->createEntityModelInstance_Create(info, dataSession, 1))) return 1;
    delete creator;

    InstanceDataManager* data = nullptr;
    dataSession->createInstanceDataManager(data, 1);  // loads the definitions of version 1
    std::string personTable;
    data->getMTableInnerNameByName("Person", personTable);
    std::string signalTable;
    data->getMTableInnerNameByName("Signal", signalTable);
    std::cout << "   tables: " << personTable << ", " << signalTable << std::endl;

    // Row writes collect in the session; the commit runs them as one batch and
    // answers with the new row IDs.
    for (const auto& entry : std::vector<std::pair<std::string, std::string>>{{"Ann", "31"}, {"张三", "45"}}) {
        ITableData row;
        row.tableName = personTable;
        row.columnCount = 0;
        addValue(row, "Name_1", 2, entry.first);
        addValue(row, "Age_1", 1, entry.second);
        data->addITableData(row, 1);
    }
    if (!ok("insert two persons", dataSession->commit())) return 1;

    std::list<ITableData> rows;
    IQueryCondition older;
    older.column = "Age_1";
    older.compareOp = " > ";
    older.value = "30";
    IOrderClause byAge;
    byAge.column = "Age_1";
    byAge.direction = "desc";
    if (!ok("read persons older than 30", data->getITableData(personTable, {older}, rows, &byAge))) return 1;
    printRows(rows);  // texts come back as stored, in UTF-8

    // Blob columns hold arrays of doubles, written and read at once.
    ITableData sample;
    sample.tableName = signalTable;
    sample.columnCount = 0;
    addValue(sample, "Samples_1", 6, "NULL");
    data->addITableData(sample, 1);
    const int sampleId = newId(dataSession->commit());
    std::vector<double> samples = {0.5, 1.25, -3.0};
    if (!ok("store samples", data->updateIBlobTableData(signalTable, "Samples_1", samples.data(), 3, sampleId)))
        return 1;
    double* stored = nullptr;
    int count = 0;
    if (!ok("read samples", data->getIBlobTableData(signalTable, "Samples_1", sampleId, stored, count))) return 1;
    std::cout << "   " << count << " samples:";
    for (int i = 0; i < count; ++i) std::cout << " " << StringHelper::doubleTostring(stored[i]);
    std::cout << std::endl;
    delete[] stored;

    // ---- version 2 adds a column, and the instance database follows
    MEntityModel next;
    next.Name = "Demo";
    if (!ok("add version 2", meta->addEntityModel(next))) return 1;
    // Adding a stored definition again under version 2's ID links it into
    // version 2; it rewrites the definition from the record, so the record is
    // read back first (it holds the inner name that the first add gave it).
    for (int tableId : {personId, signalId}) {
        MTable stored;
        meta->getMTableById(tableId, stored);
        stored.T_M_EntityModelID = next.ID;
        if (!ok("link a table into version 2", meta->addMTable(stored))) return 1;
    }
    if (!ok("add column Person.Email", meta->addMNormalColumn(columnOf("Email", 2, personId, 2)))) return 1;
    if (!ok("lock version 2", meta->lockEntityModelVersion(next.ID))) return 1;

    if (!ok("upgrade demo.db to version 2", data->upgradeVersion(2))) return 1;
    std::list<MNormalColumn> columns;
    data->getColumnInfo(personTable, columns);
    std::cout << "   " << personTable << " now has:";
    for (const MNormalColumn& column : columns) std::cout << " " << column.innerName;
    std::cout << std::endl;

    delete data;
    delete dataSession;
    delete meta;
    delete metaSession;
    return 0;
}

// The log manager's own text file, as an application may keep it.
void ownLog() {
    LogManager log;  // DB_Log/db_logYYYYMMDD.log
    log.writeHeader();
    log.appFunBegin("ownLog");
    log.appendMsg("the walk is done");
    log.appFunEnd("ownLog");
    std::cout << "-- own log: DB_Log/" << log.logFileName() << std::endl;
}

}  // namespace

int main() {
    const int rc = walk();
    ownLog();
    return rc;
}
