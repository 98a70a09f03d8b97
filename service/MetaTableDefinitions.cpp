// Table definitions (T_M_EntityTable rows) and their model links
// (T_M_R_ModelTable rows).
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/internal/TransactionScope.h"

#include <string>
#include <vector>

namespace CorvaneSpace {
namespace {

const char* const kNoSession = "_pSession = NULL !";

ResultMsg noSession() {
    ResultMsg result;
    result.msg = kNoSession;
    return result;
}

// Gives a statement and its result set back to the connection on every path.
struct QueryHandles {
    ConnectionI* connection = nullptr;
    StatementI* statement = nullptr;
    ResultSetI* rows = nullptr;

    QueryHandles() = default;
    QueryHandles(const QueryHandles&) = delete;
    QueryHandles& operator=(const QueryHandles&) = delete;
    ~QueryHandles() {
        if (statement != nullptr) {
            statement->releaseResultSet(rows);
        }
        if (connection != nullptr) {
            connection->releaseStatement(statement);
        }
    }
};

// Runs one query on the session's connection and hands rows to onRow for as
// long as it returns true. Returns the query's result, or code 0 with an
// empty message when no statement could be had; *queried tells which.
template <typename OnRow>
ResultMsg readRows(CVNSession& session, const std::string& sql, OnRow onRow, bool* queried = nullptr) {
    ResultMsg result;
    if (queried != nullptr) {
        *queried = false;
    }
    QueryHandles handles;
    handles.connection = session.getPConnection();
    if (handles.connection == nullptr) {
        return result;
    }
    handles.connection->createStatement(handles.statement);
    if (handles.statement == nullptr) {
        return result;
    }
    if (queried != nullptr) {
        *queried = true;
    }
    handles.statement->setSql(sql);
    result = handles.statement->executeQuery(handles.rows);
    if (handles.rows != nullptr) {
        while (handles.rows->next()) {
            if (!onRow(*handles.rows)) {
                break;
            }
        }
    }
    return result;
}

// Columns 1 to 11 of the table queries, in the field order of MTable.
void fillTable(const ResultSetI& row, MTable& table) {
    table.ID = row.getInt(1);
    table.Name = row.getString(2);
    table.Version = row.getInt(3);
    table.Description = row.getString(4);
    table.T_M_EntityModelID = row.getInt(5);
    table.isDeleted = row.getInt(6);
    table.addVersion = row.getInt(7);
    table.delVersion = row.getInt(8);
    table.DisplayName = row.getString(9);
    table.innerName = row.getString(10);
    table.countType = row.getInt(11);
}

// The linked-table query selects everything but the owner.
void fillLinkedTable(const ResultSetI& row, MTable& table) {
    table.ID = row.getInt(1);
    table.Name = row.getString(2);
    table.Version = row.getInt(3);
    table.Description = row.getString(4);
    table.isDeleted = row.getInt(5);
    table.addVersion = row.getInt(6);
    table.delVersion = row.getInt(7);
    table.DisplayName = row.getString(8);
    table.innerName = row.getString(9);
    table.countType = row.getInt(10);
}


ResultMsg refused(const std::string& message) {
    ResultMsg result;
    result.code = 1;
    result.msg = message;
    return result;
}

// Builds the rows and conditions the writers hand to the row writer.
struct RowBuilder {
    ITableData row;

    explicit RowBuilder(const std::string& table) {
        row.tableName = table;
        row.columnCount = 0;
    }
    RowBuilder& number(const std::string& column, int value) { return add(column, 1, StringHelper::int2String(value)); }
    RowBuilder& text(const std::string& column, const std::string& value) { return add(column, 2, value); }
    RowBuilder& add(const std::string& column, int kind, const std::string& value) {
        row.columnNames[row.columnCount] = column;
        row.columnTypes[row.columnCount] = kind;
        row.columnValues[row.columnCount] = value;
        ++row.columnCount;
        return *this;
    }
};

IQueryCondition condition(const std::string& column, const std::string& op, int value,
                          const std::string& connector = "") {
    IQueryCondition c;
    c.column = column;
    c.compareOp = op;
    c.value = StringHelper::int2String(value);
    c.connector = connector;
    return c;
}

// The ID a commit reports for the row-ID query that ended its batch: the
// last value of its message (values selected by statements that were
// pending before come first). 0 when the message holds none.
int newRowId(const std::string& message) {
    const std::vector<std::string> values = StringHelper::splitString(message, ";");
    return values.empty() ? 0 : StringHelper::string2int(values.back());
}

// Deletes one table definition from one model version: unlinks it and, when
// no other model version holds it any more, leaves the deletion of its
// column definitions and its row in the session's buffer. *writeFailed is
// set when the unlinking commit failed, as opposed to a refusal, which
// writes nothing.
ResultMsg deleteTableFromModel(MetaDataManager& manager, CVNSession& session, int tableId, int modelId,
                               bool* writeFailed) {
    *writeFailed = false;
    MTable table;
    manager.getMTableById(tableId, table);
    if (table.ID <= 0) {
        return refused("该Table不存在!");
    }
    MEntityModel model;
    manager.getEntityModelByID(modelId, model);
    if (model.isVersionLocked == 1) {
        return refused("该MTable所属数据模型已经定版，不允许删除Table!");
    }
    std::list<int> linkedModels;
    manager.getEntityModelIDListTableLinked(tableId, linkedModels);

    ResultMsg result;
    if (!linkedModels.empty()) {
        result = manager.removeMTablefromEntityModel(tableId, modelId);
        if (result.code != 0) {
            *writeFailed = true;
            result.msg = "removeMTablefromEntityModel ERROR: " + result.msg;
            return result;
        }
    }
    const bool onlyThisModel = linkedModels.size() == 1 && linkedModels.front() == modelId;
    if (linkedModels.empty() || onlyThisModel) {
        InstanceDataManager writer(&session, 0);
        result = writer.deleteITableDataByCondition("T_M_NormalColumn", {condition("T_M_EntityTableID", " = ", tableId)});
        if (result.code == 0) {
            result = writer.deleteITableDataById("T_M_EntityTable", tableId);
        }
    }
    return result;
}

}  // namespace

ResultMsg MetaDataManager::addMTable(MTable table) {
    if (_pSession == nullptr) {
        return noSession();
    }
    if (table.addVersion < 1) {
        table.addVersion = table.Version;
    }
    bool exists = false;
    if (table.ID > 0) {
        MTable stored;
        getMTableById(table.ID, stored);
        exists = stored.ID > 0;
    }

    // The definition and its link stand or fall together.
    TransactionScope scope(_pSession);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    int tableId = 0;
    std::string idText;
    if (exists) {
        const ResultMsg updated = updateMTable(table);
        if (updated.code != 0) {
            return updated;
        }
        tableId = table.ID;
        idText = StringHelper::int2String(tableId) + ";";
    } else {
        std::string innerName = table.innerName;
        StringHelper::TrimSpace(innerName);
        if (innerName.empty()) {
            innerName = table.Name + "_" + StringHelper::int2String(table.Version);
        }
        RowBuilder row("T_M_EntityTable");
        row.add("ID", 1, "NULL")
            .text("Name", table.Name)
            .number("Version", table.Version)
            .text("Description", table.Description)
            .number("T_M_EntityModelID", table.T_M_EntityModelID)
            .number("isDeleted", table.isDeleted)
            .number("addVersion", table.addVersion)
            .number("delVersion", table.delVersion)
            .text("DisplayName", table.DisplayName)
            .text("innerName", innerName)
            .number("countType", table.countType);
        InstanceDataManager writer(_pSession, 0);
        ResultMsg inserted = writer.addITableData(row.row, 1);
        if (inserted.code != 0) {
            return inserted;
        }
        inserted = _pSession->commit();
        if (inserted.code != 0) {
            return inserted;
        }
        tableId = newRowId(inserted.msg);
        if (tableId <= 0) {
            return refused("新增Table未返回ID：" + inserted.msg);
        }
        idText = inserted.msg;
    }

    const std::string linkSql = "SELECT ID,T_M_EntityModelID,T_M_EntityTableID  from T_M_R_ModelTable where "
                                "T_M_EntityModelID = " +
                                StringHelper::int2String(table.T_M_EntityModelID) +
                                "  and T_M_EntityTableID=" + StringHelper::int2String(tableId) + "; ";
    bool linked = false;
    ResultMsg result = readRows(*_pSession, linkSql, [&linked](const ResultSetI&) {
        linked = true;
        return false;  // the first row is enough
    });
    if (!linked) {
        RowBuilder link("T_M_R_ModelTable");
        link.number("T_M_EntityModelID", table.T_M_EntityModelID).number("T_M_EntityTableID", tableId);
        InstanceDataManager writer(_pSession, 0);
        result = writer.addITableData(link.row, 1);
        if (result.code != 0) {
            return result;
        }
        result = _pSession->commit();
        if (result.code != 0) {
            return result;
        }
    }
    if (result.code == 0) {
        result.msg = idText;
    }
    const ResultMsg kept = scope.commit();
    return kept.code != 0 ? kept : result;
}

ResultMsg MetaDataManager::updateMTable(MTable table) {
    if (_pSession == nullptr) {
        return noSession();
    }
    RowBuilder row("T_M_EntityTable");
    row.text("Name", table.Name)
        .number("Version", table.Version)
        .text("Description", table.Description)
        .number("IsDeleted", table.isDeleted)
        .number("addVersion", table.addVersion)
        .number("delVersion", table.delVersion)
        .text("DisplayName", table.DisplayName)
        .text("innerName", table.innerName)
        .number("countType", table.countType);
    InstanceDataManager writer(_pSession, 0);
    const ResultMsg rendered = writer.updateITableData(row.row, {condition("id", " = ", table.ID)});
    if (rendered.code != 0) {
        return rendered;
    }
    return _pSession->commit();
}

ResultMsg MetaDataManager::removeMTablefromEntityModel(int tableId, int modelId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    InstanceDataManager writer(_pSession, 0);
    const ResultMsg rendered = writer.deleteITableDataByCondition(
        "t_m_r_modeltable",
        {condition("T_M_EntityTableID", " = ", tableId, " and "), condition("t_m_entitymodelID", " = ", modelId)});
    if (rendered.code != 0) {
        return rendered;
    }
    return _pSession->commit();
}

ResultMsg MetaDataManager::delMTableByIdFromEntityModel(int tableId, int modelId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    bool writeFailed = false;
    return deleteTableFromModel(*this, *_pSession, tableId, modelId, &writeFailed);
}

ResultMsg MetaDataManager::delMTableByEntityModelId(int modelId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MEntityModel model;
    getEntityModelByID(modelId, model);
    if (model.isReleased == 1) {
        return refused("该MTable所属数据模型已经发布，不允许删除Table!");
    }
    std::list<MTable> tables;
    getMTableListByEntityModelId(modelId, tables);

    // Every unlinking commit and the final one stand or fall together.
    TransactionScope scope(_pSession);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    for (const MTable& table : tables) {
        bool writeFailed = false;
        const ResultMsg deleted = deleteTableFromModel(*this, *_pSession, table.ID, modelId, &writeFailed);
        if (writeFailed) {
            return deleted;  // a refused table is passed over, a failed write is not
        }
    }
    const ResultMsg result = _pSession->commit();
    if (result.code != 0) {
        return result;
    }
    const ResultMsg kept = scope.commit();
    return kept.code != 0 ? kept : result;
}

ResultMsg MetaDataManager::getMTableById(int tableId, MTable& table) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string sql =
        "SELECT ID,Name,Version,Description,T_M_EntityModelID,isDeleted,addVersion,delVersion, DisplayName, "
        "innerName,countType  from T_M_EntityTable where id = " +
        StringHelper::int2String(tableId) + " ; ";
    return readRows(*_pSession, sql, [&table](const ResultSetI& row) {
        fillTable(row, table);
        return true;
    });
}

ResultMsg MetaDataManager::getMTableListByEntityModelId(int modelId, std::list<MTable>& tables) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string id = StringHelper::int2String(modelId);

    std::list<MTable> owned;
    const std::string ownedSql =
        "SELECT ID,Name,Version,Description,T_M_EntityModelID,isDeleted,addVersion,delVersion,DisplayName, "
        "innerName,countType from T_M_EntityTable where T_M_EntityModelID = " +
        id + " and isDeleted=0; ";
    ResultMsg result = readRows(*_pSession, ownedSql, [&owned](const ResultSetI& row) {
        MTable table;
        fillTable(row, table);
        owned.push_back(table);
        return true;
    });

    std::list<MTable> linked;
    const std::string linkedSql =
        "select A.ID, A.Name, A.Version, A.Description,  A.isDeleted, A.addVersion, A.delVersion, A.DisplayName, "
        "A.innerName, A.countType  from t_m_entitytable A, t_m_r_modeltable B  where A.ID = B.t_m_entitytableID "
        "and B.t_m_entitymodelID = " +
        id + ";";
    bool queried = false;
    ResultMsg linkedResult = readRows(
        *_pSession, linkedSql,
        [&linked](const ResultSetI& row) {
            MTable table;
            fillLinkedTable(row, table);
            linked.push_back(table);
            return true;
        },
        &queried);
    if (queried) {
        result = linkedResult;
    }

    // Owned definitions first; a linked one only when it is not owned.
    for (const MTable& table : owned) {
        tables.push_back(table);
    }
    for (const MTable& table : linked) {
        bool isOwned = false;
        for (const MTable& own : owned) {
            isOwned = isOwned || own.ID == table.ID;
        }
        if (!isOwned) {
            tables.push_back(table);
        }
    }
    return result;
}

ResultMsg MetaDataManager::getEntityModelIDListTableLinked(int tableId, std::list<int>& modelIds) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string sql =
        "select A.ID    from T_M_EntityModel A, t_m_r_modeltable B  where A.ID = B.T_M_EntityModelID and "
        "B.T_M_EntityTableID = " +
        StringHelper::int2String(tableId) + ";";
    return readRows(*_pSession, sql, [&modelIds](const ResultSetI& row) {
        modelIds.push_back(row.getInt(1));
        return true;
    });
}

}  // namespace CorvaneSpace
