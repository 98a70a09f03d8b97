// The information row of an instance database: the row with ID 1 of
// T_I_EntityModelInstanceInfo, read and rewritten here.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/CVNSession.h"

namespace CorvaneSpace {
namespace {

// Both writers of the row store this text in place of the record's checkCode.
const char* const kFixedCheckCode = "待确定加密方案";

// Databases made before the last two columns existed are read with the
// second query.
const char* const kReadAllColumns =
    "SELECT Name,Version, CheckCode,type, description, isEncrypted, location,MProjectGUID, M_CVQVersion from "
    "T_I_EntityModelInstanceInfo ; ";
const char* const kReadFirstSevenColumns =
    "SELECT Name,Version, CheckCode,type, description, isEncrypted, location from T_I_EntityModelInstanceInfo ; ";

// Copies every row into the record, so the last row wins; the last two
// columns only when the query selected them.
void readRows(ResultSetI& rows, IEntityModel& info, bool alsoLastTwo) {
    while (rows.next()) {
        info.name = rows.getString(1);
        info.version = rows.getInt(2);
        info.checkCode = rows.getString(3);
        info.type = rows.getString(4);
        info.description = rows.getString(5);
        info.isEncrypted = rows.getInt(6);
        info.location = rows.getString(7);
        if (alsoLastTwo) {
            info.MProjectGUID = rows.getString(8);
            info.M_CVQVersion = rows.getString(9);
        }
    }
}

}  // namespace

ResultMsg InstanceDataManager::getEntityModelInstanceInfo(IEntityModel& info) {
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = "_pSession = NULL !";
        return result;
    }
    result.code = 1;
    ConnectionI* connection = _pSession->getPConnection();
    StatementI* statement = nullptr;
    if (connection != nullptr) {
        connection->createStatement(statement);
    }
    if (statement == nullptr) {
        if (connection != nullptr) {
            connection->releaseStatement(statement);
        }
        return result;
    }

    statement->setSql(kReadAllColumns);
    ResultSetI* rows = nullptr;
    result = statement->executeQuery(rows);
    if (rows != nullptr) {
        readRows(*rows, info, true);
        result.code = 0;
    } else {
        statement->setSql(kReadFirstSevenColumns);
        ResultSetI* olderRows = nullptr;
        result = statement->executeQuery(olderRows);
        if (olderRows != nullptr) {
            readRows(*olderRows, info, false);
            result.code = 0;
            statement->releaseResultSet(olderRows);
        }
    }
    statement->releaseResultSet(rows);
    connection->releaseStatement(statement);
    return result;
}

ResultMsg InstanceDataManager::updateEntityModelInstanceInfo(IEntityModel info) {
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = "_pSession = NULL !";
        return result;
    }
    struct Value {
        const char* column;
        int kind;
        std::string text;
    };
    const Value values[] = {
        {"name", 2, info.name},
        {"version", 1, StringHelper::int2String(info.version)},
        {"checkCode", 2, kFixedCheckCode},
        {"type", 2, info.type},
        {"description", 2, info.description},
        {"location", 2, info.location},
        {"isEncrypted", 1, StringHelper::int2String(info.isEncrypted)},
        {"MProjectGUID", 2, info.MProjectGUID},
        {"M_CVQVersion", 2, info.M_CVQVersion},
    };
    ITableData row;
    row.tableName = "T_I_EntityModelInstanceInfo";
    row.columnCount = 0;
    for (const Value& value : values) {
        row.columnNames[row.columnCount] = value.column;
        row.columnTypes[row.columnCount] = value.kind;
        row.columnValues[row.columnCount] = value.text;
        ++row.columnCount;
    }
    IQueryCondition firstRow;
    firstRow.column = "id";
    firstRow.compareOp = "=";
    firstRow.value = "1";

    result = updateITableData(row, {firstRow});
    if (result.code != 0) {
        return result;
    }
    return _pSession->commit();
}

}  // namespace CorvaneSpace
