// The rules by which versions of an entity model (T_M_EntityModel rows) are
// numbered, locked, released, changed and deleted.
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
const char* const kModelTable = "T_M_EntityModel";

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

// A caller's name as the library stores texts (UTF-8), ready to stand
// between single quotes.
std::string quotedName(const std::string& name) {
    std::string stored = StringHelper::GBKToUTF8(name);
    StringHelper::string_replace(stored, "'", "''");
    return stored;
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

// Runs one query on the session's connection and hands every row to onRow.
// Returns the query's result, or code 0 with an empty message when no
// statement could be had.
template <typename OnRow>
ResultMsg readRows(CVNSession& session, const std::string& sql, OnRow onRow) {
    ResultMsg result;
    QueryHandles handles;
    handles.connection = session.getPConnection();
    if (handles.connection == nullptr) {
        return result;
    }
    handles.connection->createStatement(handles.statement);
    if (handles.statement == nullptr) {
        return result;
    }
    handles.statement->setSql(sql);
    result = handles.statement->executeQuery(handles.rows);
    if (handles.rows != nullptr) {
        while (handles.rows->next()) {
            onRow(*handles.rows);
        }
    }
    return result;
}

// Builds the rows the writers hand to the row writer.
struct RowBuilder {
    ITableData row;

    RowBuilder() {
        row.tableName = kModelTable;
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

IQueryCondition condition(const std::string& column, const std::string& op, const std::string& value,
                          const std::string& connector = "") {
    IQueryCondition c;
    c.column = column;
    c.compareOp = op;
    c.value = value;
    c.connector = connector;
    return c;
}

// The columns both writers of a whole version write, from Name on.
RowBuilder& modelColumns(RowBuilder& row, const MEntityModel& model, int version) {
    return row.text("Name", model.Name)
        .number("Version", version)
        .text("Type", StringHelper::int2String(model.Type))
        .text("Description", model.Description)
        .number("isVersionLocked", model.isVersionLocked)
        .number("isDeleted", model.isDeleted)
        .number("isReleased", model.isReleased)
        .text("DisplayName", model.DisplayName);
}

// Appends an update of one flag of the rows the conditions select and
// commits it.
ResultMsg setFlag(CVNSession& session, const std::string& column, const std::string& value,
                  const std::list<IQueryCondition>& conditions) {
    RowBuilder row;
    row.add(column, 1, value);
    InstanceDataManager writer(&session, 0);
    const ResultMsg rendered = writer.updateITableData(row.row, conditions);
    if (rendered.code != 0) {
        return rendered;
    }
    return session.commit();
}

}  // namespace

ResultMsg MetaDataManager::getCurrMaxVersionNoFromDB(int& maxVersion, std::string modelName) {
    if (_pSession == nullptr) {
        return noSession();
    }
    maxVersion = 0;
    const std::string sql =
        "SELECT \tmax(version) from T_M_EntityModel  where name='" + quotedName(modelName) + "'; ";
    // A name without versions gives one row holding NULL, which reads as 0.
    return readRows(*_pSession, sql, [&maxVersion](const ResultSetI& row) { maxVersion = row.getInt(1); });
}

ResultMsg MetaDataManager::addEntityModel(MEntityModel& model) {
    if (_pSession == nullptr) {
        return noSession();
    }
    int highest = -1;
    ResultMsg result = getCurrMaxVersionNoFromDB(highest, model.Name);
    if (highest < 0) {
        return refused("元模型库版本号异常，为负值");
    }
    if (highest > 0) {
        MEntityModel stored;
        result = getEntityModelByVersion(highest, model.Name, stored);
        if (stored.ID > 0 && stored.isVersionLocked != 1) {
            return refused("最大版本号对应数据模型，未定版。不能继续添加新的数据模型。");
        }
    }
    model.Version = highest + 1;

    RowBuilder row;
    row.add("ID", 1, "NULL");
    modelColumns(row, model, model.Version);
    InstanceDataManager writer(_pSession, 0);
    result = writer.addITableData(row.row, 1);
    if (result.code != 0) {
        return result;
    }
    result = _pSession->commit();
    if (result.code == 0) {
        // The new ID is the last value: statements that were pending before
        // report theirs first.
        const std::vector<std::string> values = StringHelper::splitString(result.msg, ";");
        model.ID = values.empty() ? 0 : StringHelper::string2int(values.back());
    }
    return result;
}

ResultMsg MetaDataManager::isEntityModelVersionLocked(int version, std::string modelName) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MEntityModel stored;
    ResultMsg result = getEntityModelByVersion(version, modelName, stored);
    result.code = stored.isVersionLocked;
    result.msg = result.code != 0 ? "locked!" : "not locked!";
    return result;
}

ResultMsg MetaDataManager::lockEntityModelVersion(int modelId) {
    if (modelId <= 0) {
        return refused("id <= 0 未保存EntityModel数据对象");
    }
    if (_pSession == nullptr) {
        return noSession();
    }
    return setFlag(*_pSession, "isVersionLocked", "1", {condition("ID", "=", StringHelper::int2String(modelId))});
}

ResultMsg MetaDataManager::unlockEntityModelVersion(int modelId) {
    if (modelId <= 0) {
        return refused("id <= 0 未保存EntityModel数据对象");
    }
    if (_pSession == nullptr) {
        return noSession();
    }
    return setFlag(*_pSession, "isVersionLocked", "0", {condition("ID", "=", StringHelper::int2String(modelId))});
}

ResultMsg MetaDataManager::releaseEntityModel(int version, std::string modelName) {
    if (version <= 0) {
        return refused("version <= 0 版本号不合理");
    }
    if (_pSession == nullptr) {
        return noSession();
    }
    if (isEntityModelVersionLocked(version, modelName).code == 0) {
        return refused("此版本数据模型未定版，请定版后重新尝试发布!");
    }
    return setFlag(*_pSession, "isReleased", "1",
                   {condition("version", "=", StringHelper::int2String(version), " and "),
                    condition("name", "=", "'" + quotedName(modelName) + "'")});
}

ResultMsg MetaDataManager::updateEntityModel(MEntityModel model) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MEntityModel stored;
    ResultMsg result = getEntityModelByVersion(model.Version, model.Name, stored);
    if (stored.isVersionLocked == 1) {
        return refused(" 该版本数据模型已定版，不能修改。 版本号：" + StringHelper::int2String(model.Version));
    }
    bool changes = false;
    // The stored name is UTF-8, as every text the library stores.
    if (stored.Name != StringHelper::GBKToUTF8(model.Name)) {
        result.msg = " 数据模型的名称name不能修改!";
        changes = true;
    }
    if (stored.Type != model.Type) {
        result.msg += "  数据模型的类型Type暂时不支持修改!";
        changes = true;
    }
    if (changes) {
        result.code = 1;
        return result;
    }

    RowBuilder row;
    modelColumns(row, model, model.Version);
    InstanceDataManager writer(_pSession, 0);
    result = writer.updateITableData(row.row, {condition("id", "=", StringHelper::int2String(model.ID))});
    if (result.code != 0) {
        return result;
    }
    return _pSession->commit();
}

ResultMsg MetaDataManager::delEntityModelById(int modelId) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MEntityModel stored;
    getEntityModelByID(modelId, stored);
    if (stored.isReleased == 1) {
        return refused("该版本数据模型已经发布，不允许删除！");
    }

    // The version's row goes only together with its table definitions.
    TransactionScope scope(_pSession);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    InstanceDataManager writer(_pSession, 0);
    ResultMsg result = writer.deleteITableDataById(kModelTable, modelId);
    if (result.code != 0) {
        return result;
    }
    // Its final commit runs the version's delete with the definitions' ones.
    result = delMTableByEntityModelId(stored.ID);
    if (result.code != 0) {
        return result;
    }
    const ResultMsg kept = scope.commit();
    return kept.code != 0 ? kept : result;
}

ResultMsg MetaDataManager::delEntityModelByVersion(int version, std::string modelName) {
    if (_pSession == nullptr) {
        return noSession();
    }
    MEntityModel stored;
    getEntityModelByVersion(version, modelName, stored);
    if (stored.isReleased == 1) {
        return refused("待删除数据模型已发布，不能删除！");
    }

    // The version's row goes only together with its table definitions.
    TransactionScope scope(_pSession);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    InstanceDataManager writer(_pSession, 0);
    ResultMsg result = writer.deleteITableDataByCondition(
        kModelTable, {condition("version", " = ", StringHelper::int2String(version), " AND "),
                      condition("name", " = ", "'" + quotedName(modelName) + "'")});
    if (result.code != 0) {
        return result;
    }
    result = delMTableByEntityModelId(stored.ID);
    if (result.code != 0) {
        return result;  // a failed cascade undoes the version's delete too
    }
    result = _pSession->commit();
    if (result.code != 0) {
        return result;
    }
    const ResultMsg kept = scope.commit();
    return kept.code != 0 ? kept : result;
}

}  // namespace CorvaneSpace
