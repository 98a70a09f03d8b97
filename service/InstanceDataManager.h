#ifndef SERVICE_INSTANCEDATAMANAGER_H
#define SERVICE_INSTANCEDATAMANAGER_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"
#include "service/dataManager.h"
#include "service/records/InstanceRecords.h"
#include "service/records/MetaDataRecords.h"

#include <list>
#include <string>

namespace CorvaneSpace {

// Works on an instance database: its tables, rows and information row, with
// a cache of the definitions of its model version.
class CVN_EXPORT InstanceDataManager : public dataManager {
public:
    // With loadCache exactly 1 the metadata cache is loaded at once; the
    // manager is made whether or not that succeeds.
    InstanceDataManager(CVNSession* session, int loadCache);
    ~InstanceDataManager() override;

    // (Re)loads the information row and the metadata cache.
    ResultMsg initialMetaDataCache();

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
