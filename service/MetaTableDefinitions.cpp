// Table definitions (T_M_EntityTable rows) and their model links
// (T_M_R_ModelTable rows).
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

}  // namespace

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
