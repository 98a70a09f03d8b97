// The column definitions of the metadata library (T_M_NormalColumn) and the
// collection of one model version with its tables and columns.
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/InstanceDataManager.h"
#include "service/internal/IntCells.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SessionCommit.h"
#include "service/internal/TableRowBuilder.h"

namespace CorvaneSpace {
namespace {

// The 25 columns of a definition, in the order the reads select them:
// ID ... innerName (1-20), T_M_EntityModelID (21), isFindKey ... (22-25).
// The visibility query leaves T_M_EntityModelID out; its 24 columns are
// read with withModelId false, and the record keeps its -1 there. A row
// with an integer beyond the range of int leaves the record as it was and
// fails.
ResultMsg readColumn(const ResultSetI& rs, MNormalColumn& column, bool withModelId) {
    MNormalColumn c = column;
    IntCells ints(rs, "T_M_NormalColumn");
    c.ID = ints.read(1, "ID");
    c.Name = rs.getString(2);
    c.Version = ints.read(3, "Version");
    c.Description = rs.getString(4);
    c.DefaultValue = rs.getString(5);
    c.DataType = ints.read(6, "DataType");
    c.isIndex = ints.read(7, "isIndex");
    c.isOnly = ints.read(8, "isOnly");
    c.isAutoIncrement = ints.read(9, "isAutoIncrement");
    c.MaxLength = ints.read(10, "MaxLength");
    c.MinLength = ints.read(11, "MinLength");
    c.NumLength = ints.read(12, "NumLength");
    c.NumPresision = ints.read(13, "NumPresision");
    c.T_M_EntityViewID = ints.read(14, "T_M_EntityViewID");
    c.T_M_EntityTableID = ints.read(15, "T_M_EntityTableID");
    c.isDeleted = ints.read(16, "isDeleted");
    c.addVersion = ints.read(17, "addVersion");
    c.delVersion = ints.read(18, "delVersion");
    c.DisplayName = rs.getString(19);
    c.innerName = rs.getString(20);
    int next = 21;
    if (withModelId) {
        c.T_M_EntityModelID = ints.read(next++, "T_M_EntityModelID");
    }
    c.isFindKey = ints.read(next++, "isFindKey");
    c.FkType = ints.read(next++, "FkType");
    c.FkTableID = ints.read(next++, "FkTableID");
    c.interfaceAttrType = ints.read(next, "interfaceAttrType");
    return ints.keepIfWhole(c, column);
}

// The readers of the columns with and without T_M_EntityModelID.
ResultMsg readColumnWithModelId(const ResultSetI& rs, MNormalColumn& column) { return readColumn(rs, column, true); }
ResultMsg readVisibleColumn(const ResultSetI& rs, MNormalColumn& column) { return readColumn(rs, column, false); }

// The columns from Name to T_M_EntityTableID, which the add and the update
// write alike; the spellings of the columns after them differ.
TableRowBuilder& leadingColumns(TableRowBuilder& row, const MNormalColumn& column) {
    // ID is left out because the two callers treat it differently: the add writes NULL for it, the
    // update uses it only in its condition. The same builder is returned, so the caller's chain
    // goes on with the remaining columns.
    return row.text("Name", column.Name)
        .number("Version", column.Version)
        .text("Description", column.Description)
        .text("DefaultValue", column.DefaultValue)
        .number("DataType", column.DataType)
        .number("isIndex", column.isIndex)
        .number("isOnly", column.isOnly)
        .number("isAutoIncrement", column.isAutoIncrement)
        .number("MaxLength", column.MaxLength)
        .number("MinLength", column.MinLength)
        .number("NumLength", column.NumLength)
        .number("NumPresision", column.NumPresision)
        .number("T_M_EntityViewID", column.T_M_EntityViewID)
        .number("T_M_EntityTableID", column.T_M_EntityTableID);
}

}  // namespace

// Stores a new definition and commits it at once, unlike the update and the deletion below. The
// record is taken by value, so the values filled in here don't reach the caller's copy.
ResultMsg MetaDataManager::addMNormalColumn(MNormalColumn column) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // An unset addVersion falls back to the column's own Version, which the visibility query
    // depends on. A column with Version 3 and addVersion 0 is stored with addVersion 3 and so
    // stays hidden from model version 2.
    if (column.addVersion < 1) {
        column.addVersion = column.Version;
    }
    // The trimmed copy is what gets stored. When nothing is left after trimming, the name is built
    // from Name and Version: "Code" with Version 2 becomes "Code_2".
    std::string innerName = column.innerName;
    StringHelper::TrimSpace(innerName);
    if (innerName.empty()) {
        innerName = column.Name + "_" + StringHelper::int2String(column.Version);
    }

    TableRowBuilder row("T_M_NormalColumn");
    // The ID in the caller's record is ignored, and the new ID isn't reported back.
    row.add("ID", 1, "NULL");
    leadingColumns(row, column)
        .number("IsDeleted", column.isDeleted)
        .number("addVersion", column.addVersion)
        .number("delVersion", column.delVersion)
        .text("DisplayName", column.DisplayName)
        .text("innerName", innerName)
        .number("IsFindKey", column.isFindKey)
        .number("FkType", column.FkType)
        .number("FkTableID", column.FkTableID)
        .number("interfaceAttrType", column.interfaceAttrType);
    InstanceDataManager writer(_pSession, 0);
    // The commit covers the whole session buffer, so updates that updateMNormalColumn or
    // delMNormalColumnById left waiting there run with it.
    return commitUnlessRefused(*_pSession, writer.addITableData(row.row(), 1));
}

// Overwrites all the listed columns with the record's values, changed or not, so start from a
// record that was read from the library. The defaults of the add don't apply here: an addVersion
// of 0 or an empty innerName is written as it stands. T_M_EntityModelID is not written.
ResultMsg MetaDataManager::updateMNormalColumn(MNormalColumn column) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    TableRowBuilder row("T_M_NormalColumn");
    leadingColumns(row, column)
        .number("isDeleted", column.isDeleted)
        .number("addVersion", column.addVersion)
        .number("delVersion", column.delVersion)
        .text("displayName", column.DisplayName)
        .text("innerName", column.innerName)
        .number("isFindKey", column.isFindKey)
        .number("FkType", column.FkType)
        .number("FkTableID", column.FkTableID)
        .number("interfaceAttrType", column.interfaceAttrType);
    // Stays in the buffer: it runs with the session's next commit.
    InstanceDataManager writer(_pSession, 0);
    return writer.updateITableData(row.row(), {queryCondition("id", "=", column.ID)});
}

ResultMsg MetaDataManager::delMNormalColumnById(int columnId, int modelId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // A read that failed has not shown that the row is missing or the
    // version unlocked: the deletion stops with that failure.
    MNormalColumn colInDb;
    ResultMsg read = getMNormalColumnById(columnId, colInDb);
    if (read.code != 0) {
        return read;
    }
    if (colInDb.ID <= 0) {
        return answers::refused("该nomalColumn不存在，无法删除！");
    }
    MTable tableOwner;
    read = getMTableById(colInDb.T_M_EntityTableID, tableOwner);
    if (read.code != 0) {
        return read;
    }
    if (tableOwner.ID <= 0) {
        return answers::refused("所属Table不存在，无法保存！");
    }
    MEntityModel entitymodel;
    read = getEntityModelByID(modelId, entitymodel);
    if (read.code != 0) {
        return read;
    }
    if (entitymodel.ID <= 0) {
        // Writing the Version of a model version that does not exist (0)
        // would bring a column deleted earlier back into every version.
        return answers::refused("数据模型不存在：" + StringHelper::int2String(modelId) + "，无法删除NormalColumn！");
    }
    if (entitymodel.isVersionLocked == 1) {
        return answers::refused("该MNormalColumn所属数据模型已经定版，不允许删除NormalColumn!");
    }

    TableRowBuilder row("T_M_NormalColumn");
    row.number("delVersion", entitymodel.Version);
    // Stays in the buffer: it runs with the session's next commit.
    InstanceDataManager writer(_pSession, 0);
    return writer.updateITableData(row.row(), {queryCondition("id", "=", columnId)});
}

ResultMsg MetaDataManager::getMNormalColumnById(int columnId, MNormalColumn& column) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "SELECT ID,Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,isAutoIncrement,MaxLength,"
        "MinLength,NumLength,NumPresision,T_M_EntityViewID,T_M_EntityTableID,isDeleted,addVersion,delVersion, "
        "DisplayName , innerName,T_M_EntityModelID, isFindKey, FkType, FkTableID, interfaceAttrType "
        "from T_M_NormalColumn where id = " +
        StringHelper::int2String(columnId) + " ; ";
    return queryread::readRecords(*_pSession, sql,
                                  [&column](const ResultSetI& rs) { return readColumnWithModelId(rs, column); });
}

ResultMsg MetaDataManager::getMNormalColumnListByTableId(int tableId, std::list<MNormalColumn>& columns) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,isAutoIncrement,MaxLength,"
        "MinLength,NumLength,NumPresision,T_M_EntityViewID,T_M_EntityTableID,isDeleted,addVersion,delVersion, "
        "DisplayName, innerName,T_M_EntityModelID, isFindKey, FkType, FkTableID, interfaceAttrType "
        "from T_M_NormalColumn where T_M_EntityTableID = " +
        StringHelper::int2String(tableId) + " ; ";
    return queryread::readRecords(*_pSession, sql, queryread::appendingTo(columns, readColumnWithModelId));
}

ResultMsg MetaDataManager::getMNormalColumnListByEntityModelId(int modelId, std::list<MNormalColumn>& columns,
                                                               int mode) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    MEntityModel currEntityModel;
    ResultMsg result = getEntityModelByID(modelId, currEntityModel);
    if (result.code != 0) {
        return result;  // without the version, visibility cannot be told
    }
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
    // Without a statement for a read the result stays that of the one before.
    queryread::readRecords(*_pSession, visible, result, queryread::appendingTo(columns, readVisibleColumn));
    // The fallback is for a version without visible columns; a visibility
    // query that failed has not shown that.
    if (!columns.empty() || result.code != 0) {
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
    queryread::readRecords(*_pSession, fallback, result, queryread::appendingTo(columns, readColumnWithModelId));
    return result;
}

// Collects the set that an upgrade compares with its cache. The model has to be read first because
// its ID selects the tables and columns. When no such version is found, the ID stays at its
// default and the other two reads still run, so callers check entityModel.ID as well as the code.
ResultMsg MetaDataManager::getMetaDataByVersion(int version, std::string modelName, MMetaDataSet& metaData) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg rm1 = getEntityModelByVersion(version, modelName, metaData.entityModel);
    ResultMsg rm2 = getMTableListByEntityModelId(metaData.entityModel.ID, metaData.tableList);
    ResultMsg rm3 = getMNormalColumnListByEntityModelId(metaData.entityModel.ID, metaData.colList, 0);
    ResultMsg result;
    // The sum shows that something failed, not which read: two failures with code 1 give 2. The
    // message is never empty, since the two blanks are added even on success, so judge the outcome
    // by the code.
    result.code = rm1.code + rm2.code + rm3.code;
    result.msg = rm1.msg + "  " + rm2.msg + rm3.msg;
    return result;
}

}  // namespace CorvaneSpace
