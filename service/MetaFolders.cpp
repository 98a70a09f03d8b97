// The folders of the metadata library (T_M_Folder) and the placements of
// table definitions in them (T_M_R_FolderTable).
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"

namespace CorvaneSpace {
namespace {

ResultMsg noSession() {
    ResultMsg result;
    result.msg = "_pSession = NULL !";
    return result;
}

ResultMsg refused(const std::string& message) {
    ResultMsg result;
    result.code = 1;
    result.msg = message;
    return result;
}

// Runs one query on a statement of its own and hands every row to onRow.
// result is executeQuery's, or stays code 0 with an empty message when no
// statement can be had. Result set and statement are given back on every
// path.
template <typename OnRow>
ResultMsg runQuery(CVNSession* session, const std::string& sql, OnRow onRow) {
    ResultMsg result;
    ConnectionI* connection = session->getPConnection();
    if (connection == nullptr) {
        return result;
    }
    StatementI* statement = nullptr;
    connection->createStatement(statement);
    if (statement != nullptr) {
        statement->setSql(sql);
        ResultSetI* rows = nullptr;
        result = statement->executeQuery(rows);
        if (rows != nullptr) {
            while (rows->next()) {
                onRow(*rows);
            }
        }
        statement->releaseResultSet(rows);
    }
    connection->releaseStatement(statement);
    return result;
}

// Columns ID, Name, Description, folderType, T_M_FolderID, T_M_EntityModelID.
MFolder readFolder(const ResultSetI& rs) {
    MFolder folder;
    folder.ID = rs.getInt(1);
    folder.Name = rs.getString(2);
    folder.Description = rs.getString(3);
    folder.folderType = rs.getInt(4);
    folder.T_M_FolderID = rs.getInt(5);
    folder.T_M_EntityModelID = rs.getInt(6);
    return folder;
}

// Columns ID, Name, Version, Description, T_M_EntityModelID, isDeleted,
// addVersion, delVersion, DisplayName, innerName, countType.
void readTable(const ResultSetI& rs, MTable& table) {
    table.ID = rs.getInt(1);
    table.Name = rs.getString(2);
    table.Version = rs.getInt(3);
    table.Description = rs.getString(4);
    table.T_M_EntityModelID = rs.getInt(5);
    table.isDeleted = rs.getInt(6);
    table.addVersion = rs.getInt(7);
    table.delVersion = rs.getInt(8);
    table.DisplayName = rs.getString(9);
    table.innerName = rs.getString(10);
    table.countType = rs.getInt(11);
}

void addColumn(ITableData& row, const std::string& name, int kind, const std::string& value) {
    row.columnNames[row.columnCount] = name;
    row.columnTypes[row.columnCount] = kind;
    row.columnValues[row.columnCount] = value;
    ++row.columnCount;
}

IQueryCondition condition(const std::string& column, int value, const std::string& connector) {
    IQueryCondition c;
    c.column = column;
    c.compareOp = " = ";
    c.value = StringHelper::int2String(value);
    c.connector = connector;
    return c;
}

// Commits what the writer appended, unless the writer refused: then
// committing would report whatever else was pending as this write.
ResultMsg commitUnlessRefused(CVNSession* session, const ResultMsg& rendered) {
    if (rendered.code != 0) {
        return rendered;
    }
    return session->commit();
}

const char* const kFolderSelect = "SELECT \tID,Name,Description,folderType,T_M_FolderID, T_M_EntityModelID from T_M_Folder  where  ";

}  // namespace

ResultMsg MetaDataManager::addMFolder(MFolder folder) {
    if (_pSession == nullptr) {
        return noSession();
    }
    ITableData row;
    row.tableName = "T_M_Folder";
    row.columnCount = 0;
    addColumn(row, "ID", 1, "NULL");  // every call adds a new folder
    addColumn(row, "Name", 2, folder.Name);
    addColumn(row, "Description", 2, folder.Description);
    addColumn(row, "folderType", 1, StringHelper::int2String(folder.folderType));
    addColumn(row, "T_M_FolderID", 1, StringHelper::int2String(folder.T_M_FolderID));
    addColumn(row, "T_M_EntityModelID", 1, StringHelper::int2String(folder.T_M_EntityModelID));

    InstanceDataManager writer(_pSession, 0);
    return commitUnlessRefused(_pSession, writer.addITableData(row, 1));
}

ResultMsg MetaDataManager::delMFolder(int folderId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    // Links and folder row go in one commit, so together or not at all.
    // Sub-folders and the table definitions stay.
    InstanceDataManager writer(_pSession, 0);
    ResultMsg rendered = writer.deleteITableDataByCondition("T_M_R_FolderTable", {condition("T_M_FolderID", folderId, "")});
    if (rendered.code == 0) {
        rendered = writer.deleteITableDataById("T_M_Folder", folderId);
    }
    return commitUnlessRefused(_pSession, rendered);
}

ResultMsg MetaDataManager::addMTableToMFolder(int tableId, int folderId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MTable table;
    getMTableById(tableId, table);
    if (table.ID <= 0) {
        return refused(" tableId 不合理，不存在对应MTable元数据!");
    }
    MFolder folder;
    getMFolderById(folderId, folder);
    if (folder.ID <= 0) {
        return refused(" folderId 不合理，不存在对应MFolder元数据!");
    }

    ITableData row;
    row.tableName = "T_M_R_FolderTable";
    row.columnCount = 0;
    addColumn(row, "ID", 1, "NULL");
    addColumn(row, "T_M_EntityTableID", 1, StringHelper::int2String(tableId));
    addColumn(row, "T_M_FolderID", 1, StringHelper::int2String(folderId));

    InstanceDataManager writer(_pSession, 0);
    return commitUnlessRefused(_pSession, writer.addITableData(row, 1));
}

ResultMsg MetaDataManager::removeMTableFromMFolder(int tableId, int folderId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    InstanceDataManager writer(_pSession, 0);
    return commitUnlessRefused(
        _pSession, writer.deleteITableDataByCondition("T_M_R_FolderTable", {condition("T_M_EntityTableID", tableId, " and "),
                                                                            condition("T_M_FolderID", folderId, "")}));
}

ResultMsg MetaDataManager::getMFolderById(int folderId, MFolder& folder) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string sql = std::string(kFolderSelect) + "ID = " + StringHelper::int2String(folderId) + " ;";
    return runQuery(_pSession, sql, [&folder](const ResultSetI& rs) { folder = readFolder(rs); });
}

ResultMsg MetaDataManager::getMFoldersFromEntityModel(int modelId, std::list<MFolder>& folders) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string sql =
        std::string(kFolderSelect) + "T_M_EntityModelID = " + StringHelper::int2String(modelId) + " ;";
    return runQuery(_pSession, sql, [&folders](const ResultSetI& rs) { folders.push_back(readFolder(rs)); });
}

ResultMsg MetaDataManager::getMTablesFromEntityModel(int modelId, std::list<MTableOfFolder>& tables) {
    if (_pSession == nullptr) {
        return noSession();
    }
    // The tables that the version's folders hold, once per placement.
    const std::string sql =
        "SELECT \tA.ID,A.Name,A.Version,A.Description,A.T_M_EntityModelID,A.isDeleted,A.addVersion,A.delVersion, "
        "A.DisplayName, A.innerName,A.countType, C.ID  from T_M_EntityTable A, T_M_R_FolderTable B , T_M_Folder C  "
        "where  A.ID = B.T_M_EntityTableID and B.T_M_FolderID = C.ID and C.T_M_EntityModelID = " +
        StringHelper::int2String(modelId) + " ;";
    return runQuery(_pSession, sql, [&tables](const ResultSetI& rs) {
        MTableOfFolder table;
        readTable(rs, table);
        table.T_M_FolderID = rs.getInt(12);
        tables.push_back(table);
    });
}

ResultMsg MetaDataManager::getMTablesFromMFolder(int folderId, std::list<MTable>& tables) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string sql =
        "SELECT \tA.ID,A.Name,A.Version,A.Description,A.T_M_EntityModelID,A.isDeleted,A.addVersion,A.delVersion, "
        "A.DisplayName, A.innerName,A.countType  from T_M_EntityTable A, T_M_R_FolderTable B   "
        "where  A.ID = B.T_M_EntityTableID and B.T_M_FolderID = " +
        StringHelper::int2String(folderId) + " ;";
    return runQuery(_pSession, sql, [&tables](const ResultSetI& rs) {
        MTable table;
        readTable(rs, table);
        tables.push_back(table);
    });
}

}  // namespace CorvaneSpace
