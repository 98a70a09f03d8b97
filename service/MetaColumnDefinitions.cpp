// The column definitions of the metadata library (T_M_NormalColumn) and the
// collection of one model version with its tables and columns.
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"

namespace CorvaneSpace {
namespace {

const char* const kNoSession = "_pSession = NULL !";

ResultMsg noSession() {
    ResultMsg result;
    result.msg = kNoSession;
    return result;
}

ResultMsg refused(const std::string& message) {
    ResultMsg result;
    result.code = 1;
    result.msg = message;
    return result;
}

// Runs one query on a statement of its own and hands every row to onRow.
// Returns false, leaving result as it was, when no statement can be had;
// otherwise result is executeQuery's. Result set and statement are given
// back on every path.
template <typename OnRow>
bool runQuery(CVNSession* session, const std::string& sql, ResultMsg& result, OnRow onRow) {
    ConnectionI* connection = session->getPConnection();
    if (connection == nullptr) {
        return false;
    }
    StatementI* statement = nullptr;
    connection->createStatement(statement);
    if (statement == nullptr) {
        connection->releaseStatement(statement);
        return false;
    }
    statement->setSql(sql);
    ResultSetI* rows = nullptr;
    result = statement->executeQuery(rows);
    if (rows != nullptr) {
        while (rows->next()) {
            onRow(*rows);
        }
    }
    statement->releaseResultSet(rows);
    connection->releaseStatement(statement);
    return true;
}

// The 25 columns of a definition, in the order the reads select them:
// ID ... innerName (1-20), T_M_EntityModelID (21), isFindKey ... (22-25).
// The visibility query leaves T_M_EntityModelID out; its 24 columns are
// read with withModelId false, and the record keeps its -1 there.
void readColumn(const ResultSetI& rs, MNormalColumn& c, bool withModelId) {
    c.ID = rs.getInt(1);
    c.Name = rs.getString(2);
    c.Version = rs.getInt(3);
    c.Description = rs.getString(4);
    c.DefaultValue = rs.getString(5);
    c.DataType = rs.getInt(6);
    c.isIndex = rs.getInt(7);
    c.isOnly = rs.getInt(8);
    c.isAutoIncrement = rs.getInt(9);
    c.MaxLength = rs.getInt(10);
    c.MinLength = rs.getInt(11);
    c.NumLength = rs.getInt(12);
    c.NumPresision = rs.getInt(13);
    c.T_M_EntityViewID = rs.getInt(14);
    c.T_M_EntityTableID = rs.getInt(15);
    c.isDeleted = rs.getInt(16);
    c.addVersion = rs.getInt(17);
    c.delVersion = rs.getInt(18);
    c.DisplayName = rs.getString(19);
    c.innerName = rs.getString(20);
    int next = 21;
    if (withModelId) {
        c.T_M_EntityModelID = rs.getInt(next++);
    }
    c.isFindKey = rs.getInt(next++);
    c.FkType = rs.getInt(next++);
    c.FkTableID = rs.getInt(next++);
    c.interfaceAttrType = rs.getInt(next);
}

void addNumber(ITableData& row, const std::string& name, int value) {
    row.columnNames[row.columnCount] = name;
    row.columnTypes[row.columnCount] = 1;
    row.columnValues[row.columnCount] = StringHelper::int2String(value);
    ++row.columnCount;
}

void addText(ITableData& row, const std::string& name, const std::string& value) {
    row.columnNames[row.columnCount] = name;
    row.columnTypes[row.columnCount] = 2;
    row.columnValues[row.columnCount] = value;
    ++row.columnCount;
}

ITableData emptyRow() {
    ITableData row;
    row.tableName = "T_M_NormalColumn";
    row.columnCount = 0;
    return row;
}

std::list<IQueryCondition> whereIdIs(int id) {
    IQueryCondition c;
    c.column = "id";
    c.compareOp = "=";
    c.value = StringHelper::int2String(id);
    return {c};
}

}  // namespace

ResultMsg MetaDataManager::addMNormalColumn(MNormalColumn column) {
    if (_pSession == nullptr) {
        return noSession();
    }
    if (column.addVersion < 1) {
        column.addVersion = column.Version;
    }
    std::string innerName = column.innerName;
    StringHelper::TrimSpace(innerName);
    if (innerName.empty()) {
        innerName = column.Name + "_" + StringHelper::int2String(column.Version);
    }

    ITableData row = emptyRow();
    row.columnNames[0] = "ID";
    row.columnTypes[0] = 1;
    row.columnValues[0] = "NULL";
    row.columnCount = 1;
    addText(row, "Name", column.Name);
    addNumber(row, "Version", column.Version);
    addText(row, "Description", column.Description);
    addText(row, "DefaultValue", column.DefaultValue);
    addNumber(row, "DataType", column.DataType);
    addNumber(row, "isIndex", column.isIndex);
    addNumber(row, "isOnly", column.isOnly);
    addNumber(row, "isAutoIncrement", column.isAutoIncrement);
    addNumber(row, "MaxLength", column.MaxLength);
    addNumber(row, "MinLength", column.MinLength);
    addNumber(row, "NumLength", column.NumLength);
    addNumber(row, "NumPresision", column.NumPresision);
    addNumber(row, "T_M_EntityViewID", column.T_M_EntityViewID);
    addNumber(row, "T_M_EntityTableID", column.T_M_EntityTableID);
    addNumber(row, "IsDeleted", column.isDeleted);
    addNumber(row, "addVersion", column.addVersion);
    addNumber(row, "delVersion", column.delVersion);
    addText(row, "DisplayName", column.DisplayName);
    addText(row, "innerName", innerName);
    addNumber(row, "IsFindKey", column.isFindKey);
    addNumber(row, "FkType", column.FkType);
    addNumber(row, "FkTableID", column.FkTableID);
    addNumber(row, "interfaceAttrType", column.interfaceAttrType);

    InstanceDataManager writer(_pSession, 0);
    ResultMsg rendered = writer.addITableData(row, 1);
    if (rendered.code != 0) {
        // Committing now would report whatever else was pending as this add.
        return rendered;
    }
    return _pSession->commit();
}

ResultMsg MetaDataManager::updateMNormalColumn(MNormalColumn column) {
    if (_pSession == nullptr) {
        return noSession();
    }
    ITableData row = emptyRow();
    addText(row, "Name", column.Name);
    addNumber(row, "Version", column.Version);
    addText(row, "Description", column.Description);
    addText(row, "DefaultValue", column.DefaultValue);
    addNumber(row, "DataType", column.DataType);
    addNumber(row, "isIndex", column.isIndex);
    addNumber(row, "isOnly", column.isOnly);
    addNumber(row, "isAutoIncrement", column.isAutoIncrement);
    addNumber(row, "MaxLength", column.MaxLength);
    addNumber(row, "MinLength", column.MinLength);
    addNumber(row, "NumLength", column.NumLength);
    addNumber(row, "NumPresision", column.NumPresision);
    addNumber(row, "T_M_EntityViewID", column.T_M_EntityViewID);
    addNumber(row, "T_M_EntityTableID", column.T_M_EntityTableID);
    addNumber(row, "isDeleted", column.isDeleted);
    addNumber(row, "addVersion", column.addVersion);
    addNumber(row, "delVersion", column.delVersion);
    addText(row, "displayName", column.DisplayName);
    addText(row, "innerName", column.innerName);
    addNumber(row, "isFindKey", column.isFindKey);
    addNumber(row, "FkType", column.FkType);
    addNumber(row, "FkTableID", column.FkTableID);
    addNumber(row, "interfaceAttrType", column.interfaceAttrType);

    // Stays in the buffer: it runs with the session's next commit.
    InstanceDataManager writer(_pSession, 0);
    return writer.updateITableData(row, whereIdIs(column.ID));
}

ResultMsg MetaDataManager::delMNormalColumnById(int columnId, int modelId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MNormalColumn colInDb;
    getMNormalColumnById(columnId, colInDb);
    if (colInDb.ID <= 0) {
        return refused("该nomalColumn不存在，无法删除！");
    }
    MTable tableOwner;
    getMTableById(colInDb.T_M_EntityTableID, tableOwner);
    if (tableOwner.ID <= 0) {
        return refused("所属Table不存在，无法保存！");
    }
    MEntityModel entitymodel;
    getEntityModelByID(modelId, entitymodel);
    if (entitymodel.ID <= 0) {
        // Writing the Version of a model version that does not exist (0)
        // would bring a column deleted earlier back into every version.
        return refused("数据模型不存在：" + StringHelper::int2String(modelId) + "，无法删除NormalColumn！");
    }
    if (entitymodel.isVersionLocked == 1) {
        return refused("该MNormalColumn所属数据模型已经定版，不允许删除NormalColumn!");
    }

    ITableData row = emptyRow();
    addNumber(row, "delVersion", entitymodel.Version);
    // Stays in the buffer: it runs with the session's next commit.
    InstanceDataManager writer(_pSession, 0);
    return writer.updateITableData(row, whereIdIs(columnId));
}

ResultMsg MetaDataManager::getMNormalColumnById(int columnId, MNormalColumn& column) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string sql =
        "SELECT ID,Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,isAutoIncrement,MaxLength,"
        "MinLength,NumLength,NumPresision,T_M_EntityViewID,T_M_EntityTableID,isDeleted,addVersion,delVersion, "
        "DisplayName , innerName,T_M_EntityModelID, isFindKey, FkType, FkTableID, interfaceAttrType "
        "from T_M_NormalColumn where id = " +
        StringHelper::int2String(columnId) + " ; ";
    ResultMsg result;
    runQuery(_pSession, sql, result, [&column](const ResultSetI& rs) { readColumn(rs, column, true); });
    return result;
}

ResultMsg MetaDataManager::getMNormalColumnListByTableId(int tableId, std::list<MNormalColumn>& columns) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,isAutoIncrement,MaxLength,"
        "MinLength,NumLength,NumPresision,T_M_EntityViewID,T_M_EntityTableID,isDeleted,addVersion,delVersion, "
        "DisplayName, innerName,T_M_EntityModelID, isFindKey, FkType, FkTableID, interfaceAttrType "
        "from T_M_NormalColumn where T_M_EntityTableID = " +
        StringHelper::int2String(tableId) + " ; ";
    ResultMsg result;
    runQuery(_pSession, sql, result, [&columns](const ResultSetI& rs) {
        MNormalColumn column;
        readColumn(rs, column, true);
        columns.push_back(column);
    });
    return result;
}

ResultMsg MetaDataManager::getMNormalColumnListByEntityModelId(int modelId, std::list<MNormalColumn>& columns,
                                                               int mode) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MEntityModel currEntityModel;
    ResultMsg result = getEntityModelByID(modelId, currEntityModel);
    const std::string id = StringHelper::int2String(modelId);
    const std::string version = StringHelper::int2String(currEntityModel.Version);

    // The columns that belong to the version: their table is linked to it,
    // they were added in it or before, and not deleted in it or before.
    const std::string visible =
        " SELECT \tA.ID, A.Name, A.Version, A.Description, A.DefaultValue, A.DataType, A.isIndex,  A.isOnly, "
        "A.isAutoIncrement, A.MaxLength, A.MinLength, A.NumLength, A.NumPresision,  A.T_M_EntityViewID, "
        "A.T_M_EntityTableID, A.isDeleted, A.addVersion, A.delVersion,  A.DisplayName, A.innerName, A.isFindKey, "
        "A.FkType, A.FkTableID,A.interfaceAttrType  from T_M_NormalColumn A, T_M_R_MODELTABLE B  "
        "where B.T_M_EntityModelID = " +
        id + "  and A.T_M_EntityTableID = B.T_M_EntityTableID and A.addVersion <= " + version +
        "  and (( A.delVersion=0) or ( A.delVersion> " + version + ")) ; ";
    runQuery(_pSession, visible, result, [&columns](const ResultSetI& rs) {
        MNormalColumn column;
        readColumn(rs, column, false);
        columns.push_back(column);
    });
    if (!columns.empty()) {
        return result;
    }

    std::string fallback;
    if (mode == 0) {
        fallback =
            "SELECT \tID,Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,isAutoIncrement,MaxLength,"
            "MinLength,NumLength,NumPresision,T_M_EntityViewID,T_M_EntityTableID,isDeleted,addVersion,delVersion, "
            "DisplayName, innerName,T_M_EntityModelID, isFindKey, FkType, FkTableID, interfaceAttrType  "
            "from T_M_NormalColumn where T_M_EntityModelID = " +
            id + " and isDeleted = 0; ";
    } else if (mode == 1) {
        fallback =
            "SELECT \tID,Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,isAutoIncrement,MaxLength,"
            "MinLength,NumLength,NumPresision,T_M_EntityViewID,T_M_EntityTableID,isDeleted,addVersion,delVersion, "
            "DisplayName, innerName,T_M_EntityModelID, isFindKey, FkType, FkTableID,interfaceAttrType "
            "from T_M_NormalColumn where T_M_EntityModelID = " +
            id + " ; ";
    }
    runQuery(_pSession, fallback, result, [&columns](const ResultSetI& rs) {
        MNormalColumn column;
        readColumn(rs, column, true);
        columns.push_back(column);
    });
    return result;
}

ResultMsg MetaDataManager::getMetaDataByVersion(int version, std::string modelName, MMetaDataSet& metaData) {
    if (_pSession == nullptr) {
        return noSession();
    }
    ResultMsg rm1 = getEntityModelByVersion(version, modelName, metaData.entityModel);
    ResultMsg rm2 = getMTableListByEntityModelId(metaData.entityModel.ID, metaData.tableList);
    ResultMsg rm3 = getMNormalColumnListByEntityModelId(metaData.entityModel.ID, metaData.colList, 0);
    ResultMsg result;
    result.code = rm1.code + rm2.code + rm3.code;
    result.msg = rm1.msg + "  " + rm2.msg + rm3.msg;
    return result;
}

}  // namespace CorvaneSpace
