#ifndef SERVICE_METADATAMANAGER_H
#define SERVICE_METADATAMANAGER_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"
#include "service/dataManager.h"
#include "service/records/MetaDataRecords.h"

#include <list>
#include <string>

namespace CorvaneSpace {

// Reads and writes the definitions of the metadata library on its session:
// model versions, table and column definitions, folders and their links.
// Every operation answers a manager without a session with code 0 and
// "_pSession = NULL !" and touches no database. Writers render their rows
// through a temporary InstanceDataManager on the same session; most commit
// the session themselves. Reads go to the connection at once and see only
// committed rows; list reads append to the caller's list.
class CVN_EXPORT MetaDataManager : public dataManager {
public:
    explicit MetaDataManager(CVNSession* session);
    ~MetaDataManager() override;

    // ---- the library's own tables
    ResultMsg createMetaDataDBTables();

    // ---- model versions
    ResultMsg getCurrMaxVersionNoFromDB(int& maxVersion, std::string modelName);
    // Numbers the record one above the highest version of its name (only
    // when that one is locked) and writes the new Version and ID into it.
    ResultMsg addEntityModel(MEntityModel& model);
    // The version's isVersionLocked as the code: "locked!" or "not locked!".
    ResultMsg isEntityModelVersionLocked(int version, std::string modelName);
    ResultMsg lockEntityModelVersion(int modelId);
    ResultMsg unlockEntityModelVersion(int modelId);
    ResultMsg releaseEntityModel(int version, std::string modelName);
    ResultMsg updateEntityModel(MEntityModel model);
    ResultMsg delEntityModelById(int modelId);
    ResultMsg delEntityModelByVersion(int version, std::string modelName);

    // ---- model queries
    ResultMsg getEntityModelByID(int modelId, MEntityModel& model);
    ResultMsg getEntityModelByVersion(int version, std::string modelName, MEntityModel& model);
    ResultMsg getEntityModelList(std::list<MEntityModel>& models);

    // ---- table definitions
    ResultMsg addMTable(MTable table);
    ResultMsg updateMTable(MTable table);
    ResultMsg removeMTablefromEntityModel(int tableId, int modelId);
    // Leaves its deletions in the session's buffer for the next commit.
    ResultMsg delMTableByIdFromEntityModel(int tableId, int modelId);
    ResultMsg delMTableByEntityModelId(int modelId);
    ResultMsg getMTableById(int tableId, MTable& table);
    ResultMsg getMTableListByEntityModelId(int modelId, std::list<MTable>& tables);
    ResultMsg getEntityModelIDListTableLinked(int tableId, std::list<int>& modelIds);

    // ---- folders
    ResultMsg addMFolder(MFolder folder);
    ResultMsg delMFolder(int folderId);
    ResultMsg addMTableToMFolder(int tableId, int folderId);
    ResultMsg removeMTableFromMFolder(int tableId, int folderId);
    ResultMsg getMFolderById(int folderId, MFolder& folder);
    ResultMsg getMFoldersFromEntityModel(int modelId, std::list<MFolder>& folders);
    ResultMsg getMTablesFromEntityModel(int modelId, std::list<MTableOfFolder>& tables);
    ResultMsg getMTablesFromMFolder(int folderId, std::list<MTable>& tables);

    // ---- column definitions
    ResultMsg addMNormalColumn(MNormalColumn column);
    // Leaves its update in the session's buffer for the next commit.
    ResultMsg updateMNormalColumn(MNormalColumn column);
    // Leaves its update in the session's buffer for the next commit.
    ResultMsg delMNormalColumnById(int columnId, int modelId);
    ResultMsg getMNormalColumnById(int columnId, MNormalColumn& column);
    ResultMsg getMNormalColumnListByTableId(int tableId, std::list<MNormalColumn>& columns);
    ResultMsg getMNormalColumnListByEntityModelId(int modelId, std::list<MNormalColumn>& columns, int mode);
    // One model version with its tables and visible columns.
    ResultMsg getMetaDataByVersion(int version, std::string modelName, MMetaDataSet& metaData);
};

}  // namespace CorvaneSpace

#endif
