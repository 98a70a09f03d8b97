// The folders of the metadata library (T_M_Folder) and the placements of
// table definitions in them (T_M_R_FolderTable).
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/InstanceDataManager.h"
#include "service/internal/IntCells.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SessionCommit.h"
#include "service/internal/TableDefinitionRow.h"
#include "service/internal/TableRowBuilder.h"
#include "service/internal/TransactionScope.h"

namespace CorvaneSpace {
namespace {

// Columns ID, Name, Description, folderType, T_M_FolderID, T_M_EntityModelID.
// A row with an integer beyond the range of int leaves the record as it was
// and fails.
ResultMsg readFolder(const ResultSetI& rs, MFolder& folder) {
    MFolder read;
    IntCells ints(rs, "T_M_Folder");
    read.ID = ints.read(1, "ID");
    read.Name = rs.getString(2);
    read.Description = rs.getString(3);
    read.folderType = ints.read(4, "folderType");
    read.T_M_FolderID = ints.read(5, "T_M_FolderID");
    read.T_M_EntityModelID = ints.read(6, "T_M_EntityModelID");
    return ints.keepIfWhole(read, folder);
}

// A table definition placed in a folder: its eleven columns, then the
// folder's ID. A row that fails may leave the record part-filled.
ResultMsg readPlacedTable(const ResultSetI& rs, MTableOfFolder& table) {
    const ResultMsg definition = readTableDefinition(rs, table);
    if (definition.code != 0) {
        return definition;
    }
    return readIntCell(rs, 12, "T_M_Folder", "ID", table.T_M_FolderID);
}

// The text stops right after where, so a caller must append a condition and the closing semicolon;
// for folder 7, getMFolderById appends "ID = 7 ;". readFolder takes the columns by position, so a
// column added or moved here must change there too.
const char* const kFolderSelect =
    "SELECT \tID,Name,Description,folderType,T_M_FolderID, T_M_EntityModelID from T_M_Folder  where  ";

}  // namespace

// folder.ID is ignored, and since the record comes by value the new ID does not reach the caller's
// copy. It has to be taken from the returned message, the way addMTable does it with newRowIdOf.
ResultMsg MetaDataManager::addMFolder(MFolder folder) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    TableRowBuilder row("T_M_Folder");
    row.add("ID", 1, "NULL")  // every call adds a new folder
        .text("Name", folder.Name)
        .text("Description", folder.Description)
        .number("folderType", folder.folderType)
        .number("T_M_FolderID", folder.T_M_FolderID)
        .number("T_M_EntityModelID", folder.T_M_EntityModelID);
    InstanceDataManager writer(_pSession, 0);
    return commitUnlessRefused(*_pSession, writer.addITableData(row.row(), 1));
}

ResultMsg MetaDataManager::delMFolder(int folderId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // Links and folder row go in one commit, so together or not at all.
    // Sub-folders and the table definitions stay.
    InstanceDataManager writer(_pSession, 0);
    ResultMsg rendered =
        writer.deleteITableDataByCondition("T_M_R_FolderTable", {queryCondition("T_M_FolderID", " = ", folderId)});
    // The folder's own delete is added only once the delete of its placements was accepted. After
    // a refusal the code stays non-zero, and commitUnlessRefused gets that refusal instead.
    if (rendered.code == 0) {
        rendered = writer.deleteITableDataById("T_M_Folder", folderId);
    }
    return commitUnlessRefused(*_pSession, rendered);
}

ResultMsg MetaDataManager::addMTableToMFolder(int tableId, int folderId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // Nobody may delete the table or the folder between the checks and the
    // link's insert.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    // A read that failed has not shown that the row is missing.
    MTable table;
    ResultMsg read = getMTableById(tableId, table);
    if (read.code != 0) {
        return read;
    }
    if (table.ID <= 0) {
        return answers::refused(" tableId 不合理，不存在对应MTable元数据!");
    }
    MFolder folder;
    read = getMFolderById(folderId, folder);
    if (read.code != 0) {
        return read;
    }
    if (folder.ID <= 0) {
        return answers::refused(" folderId 不合理，不存在对应MFolder元数据!");
    }

    TableRowBuilder row("T_M_R_FolderTable");
    row.add("ID", 1, "NULL").number("T_M_EntityTableID", tableId).number("T_M_FolderID", folderId);
    InstanceDataManager writer(_pSession, 0);
    return scope.commitUnlessFailed(commitUnlessRefused(*_pSession, writer.addITableData(row.row(), 1)));
}

ResultMsg MetaDataManager::removeMTableFromMFolder(int tableId, int folderId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    InstanceDataManager writer(_pSession, 0);
    // Both IDs must match, so the table's placements in other folders and the definition itself
    // stay. The first condition carries the "and" that joins it to the second; the last one
    // carries no joiner.
    const ResultMsg rendered = writer.deleteITableDataByCondition(
        "T_M_R_FolderTable", {queryCondition("T_M_EntityTableID", " = ", tableId, " and "),
                              queryCondition("T_M_FolderID", " = ", folderId)});
    return commitUnlessRefused(*_pSession, rendered);
}

ResultMsg MetaDataManager::getMFolderById(int folderId, MFolder& folder) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql = std::string(kFolderSelect) + "ID = " + StringHelper::int2String(folderId) + " ;";
    return queryread::readRecords(*_pSession, sql, [&folder](const ResultSetI& rs) { return readFolder(rs, folder); });
}

ResultMsg MetaDataManager::getMFoldersFromEntityModel(int modelId, std::list<MFolder>& folders) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        std::string(kFolderSelect) + "T_M_EntityModelID = " + StringHelper::int2String(modelId) + " ;";
    return queryread::readRecords(*_pSession, sql, queryread::appendingTo(folders, readFolder));
}

ResultMsg MetaDataManager::getMTablesFromEntityModel(int modelId, std::list<MTableOfFolder>& tables) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // The tables that the version's folders hold, once per placement.
    const std::string sql =
        "SELECT \tA.ID,A.Name,A.Version,A.Description,A.T_M_EntityModelID,A.isDeleted,A.addVersion,A.delVersion, "
        "A.DisplayName, A.innerName,A.countType, C.ID  from T_M_EntityTable A, T_M_R_FolderTable B , T_M_Folder C  "
        "where  A.ID = B.T_M_EntityTableID and B.T_M_FolderID = C.ID and C.T_M_EntityModelID = " +
        StringHelper::int2String(modelId) + " ;";
    return queryread::readRecords(*_pSession, sql, queryread::appendingTo(tables, readPlacedTable));
}

ResultMsg MetaDataManager::getMTablesFromMFolder(int folderId, std::list<MTable>& tables) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "SELECT \tA.ID,A.Name,A.Version,A.Description,A.T_M_EntityModelID,A.isDeleted,A.addVersion,A.delVersion, "
        "A.DisplayName, A.innerName,A.countType  from T_M_EntityTable A, T_M_R_FolderTable B   "
        "where  A.ID = B.T_M_EntityTableID and B.T_M_FolderID = " +
        StringHelper::int2String(folderId) + " ;";
    return queryread::readRecords(*_pSession, sql, queryread::appendingTo(tables, readTableDefinition));
}

}  // namespace CorvaneSpace
