// Reads of model versions (T_M_EntityModel rows) into MEntityModel records.
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/CVNSession.h"

#include <string>

namespace CorvaneSpace {
namespace {

const char* const kNoSession = "_pSession = NULL !";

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
// statement could be had (then onRow is never called).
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

// The nine columns every model query selects, in their order.
void fillModel(const ResultSetI& row, MEntityModel& model) {
    model.ID = row.getInt(1);
    model.Name = row.getString(2);
    model.Version = row.getInt(3);
    model.Type = row.getInt(4);  // stored as the decimal text of the type
    model.Description = row.getString(5);
    model.isVersionLocked = row.getInt(6);
    model.isDeleted = row.getInt(7);
    model.isReleased = row.getInt(8);
    model.DisplayName = row.getString(9);
}

// A caller's name as the library stores texts (UTF-8), ready to stand
// between single quotes.
std::string quotedName(const std::string& name) {
    std::string stored = StringHelper::GBKToUTF8(name);
    StringHelper::string_replace(stored, "'", "''");
    return stored;
}

}  // namespace

ResultMsg MetaDataManager::getEntityModelByID(int modelId, MEntityModel& model) {
    if (_pSession == nullptr) {
        ResultMsg result;
        result.msg = kNoSession;
        return result;
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel where ID = " +
        StringHelper::int2String(modelId) + " ; ";
    return readRows(*_pSession, sql, [&model](const ResultSetI& row) { fillModel(row, model); });
}

ResultMsg MetaDataManager::getEntityModelByVersion(int version, std::string modelName, MEntityModel& model) {
    if (_pSession == nullptr) {
        ResultMsg result;
        result.msg = kNoSession;
        return result;
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel where Version = " +
        StringHelper::int2String(version) + "  and Name = '" + quotedName(modelName) + "'; ";
    return readRows(*_pSession, sql, [&model](const ResultSetI& row) { fillModel(row, model); });
}

ResultMsg MetaDataManager::getEntityModelList(std::list<MEntityModel>& models) {
    if (_pSession == nullptr) {
        ResultMsg result;
        result.msg = kNoSession;
        return result;
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description, isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel  ; ";
    return readRows(*_pSession, sql, [&models](const ResultSetI& row) {
        MEntityModel model;
        fillModel(row, model);
        models.push_back(model);
    });
}

}  // namespace CorvaneSpace
