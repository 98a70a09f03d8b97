// The row writes of InstanceDataManager: the text of every statement they
// append is built here.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/Logger.h"
#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "service/internal/SqlGuard.h"

namespace CorvaneSpace {
namespace {

const char* const kNoSession = "_pSession = NULL !";

enum class Statement { Insert, Update };

ResultMsg refused(const std::string& message) {
    ResultMsg result;
    result.code = 1;
    result.msg = message;
    return result;
}

ResultMsg checkTable(const std::string& table) {
    if (!sqlguard::isPlainIdentifier(table)) {
        return refused("表名不合法：" + table);
    }
    return ResultMsg();
}

ResultMsg checkColumnCount(const ITableData& row) {
    if (row.columnCount > ITableData::MaxColumns) {
        return refused("列数超出 " + StringHelper::int2String(ITableData::MaxColumns) + "：" +
                       StringHelper::int2String(row.columnCount));
    }
    return ResultMsg();
}

// A value of a column as the statement writes it, or a refusal when the
// value could change what the statement does.
ResultMsg renderValue(Statement statement, const std::string& column, int kind, const std::string& value,
                      std::string& rendered) {
    if (kind == 2) {
        std::string quoted = value;
        StringHelper::string_replace(quoted, "'", "''");
        rendered = "'" + StringHelper::GBKToUTF8(quoted) + "'";
        return ResultMsg();
    }
    if (kind == 1 || kind == 3) {
        std::string trimmed = value;
        StringHelper::TrimSpace(trimmed);
        if (trimmed.empty() && statement == Statement::Insert) {
            rendered = " null ";
            return ResultMsg();
        }
        if (!sqlguard::isNumericLiteral(value) && !sqlguard::isNullLiteral(value)) {
            return refused("列 " + column + " 的值不是一个数值：" + value);
        }
        rendered = value;
        return ResultMsg();
    }
    if (!sqlguard::isSqlLiteral(value)) {
        return refused("列 " + column + " 的值不是一个 SQL 常量：" + value);
    }
    rendered = value;
    return ResultMsg();
}

// "  where " and the four texts of every condition back to back; nothing for
// no conditions.
std::string renderConditions(const std::list<IQueryCondition>& conditions) {
    if (conditions.empty()) {
        return std::string();
    }
    std::string text = "  where ";
    for (const IQueryCondition& c : conditions) {
        text += c.column + c.compareOp + c.value + c.connector;
    }
    return text;
}

}  // namespace

ResultMsg InstanceDataManager::addITableData(ITableData row, int returnNewId) {
    std::shared_ptr<Logger> logger = Logger::getInstance();
    logger->log(Debug, "RUN: InstanceDataManager::addITableData()");
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = kNoSession;
        return result;
    }
    result = checkTable(row.tableName);
    if (result.code == 0) {
        result = checkColumnCount(row);
    }
    if (result.code != 0) {
        return result;
    }

    std::string names;
    std::string values;
    for (int i = 0; i < row.columnCount; ++i) {
        if (!sqlguard::isPlainIdentifier(row.columnNames[i])) {
            return refused("列名不合法：" + row.columnNames[i]);
        }
        std::string rendered;
        result = renderValue(Statement::Insert, row.columnNames[i], row.columnTypes[i], row.columnValues[i], rendered);
        if (result.code != 0) {
            return result;
        }
        names += (i == 0 ? "" : ",") + row.columnNames[i];
        values += (i == 0 ? "" : ",") + rendered;
    }
    std::string sql = "insert into " + row.tableName + "(" + names + ") values(" + values + ");";
    if (returnNewId == 1) {
        sql += "select distinct last_insert_rowid() as rowid from " + row.tableName + ";";
    }
    _pSession->addSqlStr(sql);
    logger->log(Debug, "RUN_END: InstanceDataManager::addITableData()");
    return ResultMsg();
}

ResultMsg InstanceDataManager::updateITableData(ITableData row, std::list<IQueryCondition> conditions) {
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = kNoSession;
        return result;
    }
    result = checkTable(row.tableName);
    if (result.code == 0) {
        result = checkColumnCount(row);
    }
    if (result.code != 0) {
        return result;
    }

    std::string assignments;
    for (int i = 0; i < row.columnCount; ++i) {
        if (!sqlguard::isPlainIdentifier(row.columnNames[i])) {
            return refused("列名不合法：" + row.columnNames[i]);
        }
        std::string rendered;
        result = renderValue(Statement::Update, row.columnNames[i], row.columnTypes[i], row.columnValues[i], rendered);
        if (result.code != 0) {
            return result;
        }
        assignments += (i == 0 ? "" : ",") + row.columnNames[i] + "=" + rendered;
    }
    _pSession->addSqlStr("UPDATE  " + row.tableName + "  SET " + assignments + renderConditions(conditions) + ";");
    return ResultMsg();
}

ResultMsg InstanceDataManager::deleteITableDataAll(std::string table) {
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = kNoSession;
        return result;
    }
    result = checkTable(table);
    if (result.code == 0) {
        _pSession->addSqlStr("delete from " + table + " ;");
    }
    return result;
}

ResultMsg InstanceDataManager::deleteITableDataByCondition(std::string table, std::list<IQueryCondition> conditions) {
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = kNoSession;
        return result;
    }
    result = checkTable(table);
    if (result.code == 0) {
        _pSession->addSqlStr("delete from " + table + renderConditions(conditions) + ";");
    }
    return result;
}

ResultMsg InstanceDataManager::deleteITableDataById(std::string table, int id) {
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = kNoSession;
        return result;
    }
    result = checkTable(table);
    if (result.code == 0) {
        _pSession->addSqlStr("delete from " + table + " where ID = " + StringHelper::int2String(id) + ";");
    }
    return result;
}

}  // namespace CorvaneSpace
