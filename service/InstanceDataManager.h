#ifndef SERVICE_INSTANCEDATAMANAGER_H
#define SERVICE_INSTANCEDATAMANAGER_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"
#include "service/dataManager.h"
#include "service/records/InstanceRecords.h"
#include "service/records/MetaDataRecords.h"

#include <list>
#include <string>
#include <vector>

namespace CorvaneSpace {

// Works on an instance database: its tables, rows and information row, with
// a cache of the definitions of its model version. Every operation that works
// on the session answers a manager without one with code 0 and
// "_pSession = NULL !".
class CVN_EXPORT InstanceDataManager : public dataManager {
public:
    // With loadCache exactly 1 the metadata cache is loaded at once; the
    // manager is made whether or not that succeeds.
    InstanceDataManager(CVNSession* session, int loadCache);
    ~InstanceDataManager() override;

    // ---- metadata cache: a snapshot of the definitions of the database's
    // model version, read from the service's metadata library.

    // (Re)loads the information row and the metadata cache.
    ResultMsg initialMetaDataCache();
    ResultMsg getMTableCacheByID(int tableId, MTable& table);
    ResultMsg getMTableCacheByInnerName(std::string innerName, MTable& table);
    ResultMsg getMTableInnerNameByName(std::string tableName, std::string& innerName);
    ResultMsg getMNormalColInnerNameByName(std::string tableInnerName, std::string columnName, std::string& innerName);
    ResultMsg getMNormalColumnListByTableID(int tableId, std::vector<MNormalColumn>& columns);

    // ---- instance tables and columns
    ResultMsg addMTableInstance(MTable table, std::list<MNormalColumn> columns);
    ResultMsg addNormalColumnInstance(std::string tableName, MNormalColumn column);
    ResultMsg renameNormalColumnInstance(std::string tableName, std::string oldName, std::string newName);
    ResultMsg renameTableInstance(std::string oldName, std::string newName);
    ResultMsg delTableInstance(std::string tableName);
    ResultMsg delNormalColumnInstance(std::string tableName, std::string columnName);
    ResultMsg getColumnInfo(std::string tableName, std::list<MNormalColumn>& columns);
    // Does nothing and reports success.
    ResultMsg alterStringNormalColumnLength(std::string tableName, std::string columnName, int length);

    // ---- the information row
    ResultMsg getEntityModelInstanceInfo(IEntityModel& info);
    ResultMsg updateEntityModelInstanceInfo(IEntityModel info);

    // Called on a manager whose session is open on the metadata library:
    // makes the instance database of one model version at info.location.
    // With keepSession exactly 1 the open session on the new file is handed
    // to the caller.
    ResultMsg createEntityModelInstance_Create(IEntityModel info, CVNSession*& session, int keepSession);

    // ---- row queries
    // By the cached definitions of a table (its inner name); selects "id" first.
    ResultMsg getITableData(std::string tableInnerName, std::list<IQueryCondition> conditions,
                            std::list<ITableData>& rows, IOrderClause* order);
    // By the columns the caller gives.
    ResultMsg getITableData(std::string tableName, std::vector<MNormalColumn> columns,
                            std::list<IQueryCondition> conditions, std::list<ITableData>& rows, IOrderClause* order);

    // Brings the database to a later version of its model.
    ResultMsg upgradeVersion(int targetVersion);

    // Row writes: each appends one statement to the session's buffer, which
    // the caller commits. Table and column names must be plain identifiers
    // and values must fit their kind (a number for kinds 1 and 3, one SQL
    // literal for kinds other than text); anything else is refused with
    // code 1 and nothing is appended. Condition texts are SQL fragments that
    // the caller composes and are written as given.

    // With returnNewId exactly 1 the new row's ID comes back in the commit's
    // message, followed by ";".
    ResultMsg addITableData(ITableData row, int returnNewId);
    ResultMsg updateITableData(ITableData row, std::list<IQueryCondition> conditions);
    ResultMsg deleteITableDataAll(std::string table);
    ResultMsg deleteITableDataByCondition(std::string table, std::list<IQueryCondition> conditions);
    ResultMsg deleteITableDataById(std::string table, int id);

    // Blob values, arrays of doubles, read and written at once through the
    // connection (outside the session's buffer). rowId is the row's ID. A
    // successful read hands out an array made with new[] that the caller
    // frees with delete[] (null for no values).
    ResultMsg getIBlobTableData(std::string table, std::string column, int rowId, double*& data, int& count);
    ResultMsg updateIBlobTableData(std::string table, std::string column, double* data, int count, int rowId);

private:
    int _loadCache;
    IEntityModel _entityModelInfo;
    MMetaDataSet _metaDataCache;
};

}  // namespace CorvaneSpace

#endif
