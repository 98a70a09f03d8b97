// The row writes of InstanceDataManager: the text of every statement they
// append is built here.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/Logger.h"
#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/SqlGuard.h"
#include "service/internal/SqlText.h"

#include <vector>

namespace CorvaneSpace {
namespace {

enum class Statement { Insert, Update };

ResultMsg checkColumnCount(const ITableData& row) {
    if (row.columnCount > ITableData::MaxColumns) {
        return answers::refused("列数超出 " + StringHelper::int2String(ITableData::MaxColumns) + "：" +
                                StringHelper::int2String(row.columnCount));
    }
    return ResultMsg();
}

// A value of a column as the statement writes it, or a refusal when the
// value could change what the statement does.
ResultMsg renderValue(Statement statement, const std::string& column, int kind, const std::string& value,
                      std::string& rendered) {
    // A text value would be stored cut at the zero byte (its conversion
    // stops there); no other kind of value can hold one either.
    const ResultMsg result = sqlguard::checkNoZeroByte("列 " + column + " 的值", value);
    if (result.code != 0) {
        return result;
    }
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
        // TRUE and FALSE are SQLite's spellings of 1 and 0; the time keywords
        // are single literals too, which SQLite stores as it stores them
        // anywhere.
        if (!sqlguard::isNumericLiteral(value) && !sqlguard::isNullLiteral(value) &&
            !sqlguard::isKeywordLiteral(value)) {
            return answers::refused("列 " + column + " 的值不是一个数值：" + value);
        }
        rendered = value;
        return ResultMsg();
    }
    if (!sqlguard::isSqlLiteral(value)) {
        return answers::refused("列 " + column + " 的值不是一个 SQL 常量：" + value);
    }
    rendered = value;
    return ResultMsg();
}

// Condition texts pass as the caller composed them, but not with a zero
// byte, which the database would refuse only at the commit, together with
// everything else pending.
ResultMsg checkConditions(const std::list<IQueryCondition>& conditions) {
    for (const IQueryCondition& c : conditions) {
        const ResultMsg result = sqlguard::checkNoZeroByte("条件", c.column + c.compareOp + c.value + c.connector);
        if (result.code != 0) {
            return result;
        }
    }
    return ResultMsg();
}

// Checks the row, its table and column count and then the name and value
// of each column in turn, and renders every value as the statement writes
// it, in column order. The first refusal is returned.
ResultMsg renderRow(Statement statement, const ITableData& row, std::vector<std::string>& values) {
    ResultMsg result = sqlguard::checkTableName(row.tableName);
    if (result.code == 0) {
        result = checkColumnCount(row);
    }
    if (result.code != 0) {
        return result;
    }
    for (int i = 0; i < row.columnCount; ++i) {
        result = sqlguard::checkColumnName(row.columnNames[i]);
        if (result.code != 0) {
            return result;
        }
        std::string rendered;
        result = renderValue(statement, row.columnNames[i], row.columnTypes[i], row.columnValues[i], rendered);
        if (result.code != 0) {
            return result;
        }
        values.push_back(rendered);
    }
    return ResultMsg();
}

}  // namespace

ResultMsg InstanceDataManager::addITableData(ITableData row, int returnNewId) {
    std::shared_ptr<Logger> logger = Logger::getInstance();
    logger->log(Debug, "RUN: InstanceDataManager::addITableData()");
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    std::vector<std::string> values;
    const ResultMsg checked = renderRow(Statement::Insert, row, values);
    if (checked.code != 0) {
        return checked;
    }

    std::string names;
    std::string valueList;
    for (std::size_t i = 0; i < values.size(); ++i) {
        names += (i == 0 ? "" : ",") + row.columnNames[i];
        valueList += (i == 0 ? "" : ",") + values[i];
    }
    std::string sql = "insert into " + row.tableName + "(" + names + ") values(" + valueList + ");";
    if (returnNewId == 1) {
        sql += "select distinct last_insert_rowid() as rowid from " + row.tableName + ";";
    }
    _pSession->addSqlStr(sql);
    logger->log(Debug, "RUN_END: InstanceDataManager::addITableData()");
    return ResultMsg();
}

ResultMsg InstanceDataManager::updateITableData(ITableData row, std::list<IQueryCondition> conditions) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    std::vector<std::string> values;
    ResultMsg checked = renderRow(Statement::Update, row, values);
    if (checked.code == 0) {
        checked = checkConditions(conditions);
    }
    if (checked.code != 0) {
        return checked;
    }

    std::string assignments;
    for (std::size_t i = 0; i < values.size(); ++i) {
        assignments += (i == 0 ? "" : ",") + row.columnNames[i] + "=" + values[i];
    }
    _pSession->addSqlStr("UPDATE  " + row.tableName + "  SET " + assignments + sqltext::whereClause(conditions) + ";");
    return ResultMsg();
}

ResultMsg InstanceDataManager::deleteITableDataAll(std::string table) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const ResultMsg result = sqlguard::checkTableName(table);
    if (result.code == 0) {
        _pSession->addSqlStr("delete from " + table + " ;");
    }
    return result;
}

ResultMsg InstanceDataManager::deleteITableDataByCondition(std::string table, std::list<IQueryCondition> conditions) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result = sqlguard::checkTableName(table);
    if (result.code == 0) {
        result = checkConditions(conditions);
    }
    if (result.code == 0) {
        _pSession->addSqlStr("delete from " + table + sqltext::whereClause(conditions) + ";");
    }
    return result;
}

ResultMsg InstanceDataManager::deleteITableDataById(std::string table, int id) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const ResultMsg result = sqlguard::checkTableName(table);
    if (result.code == 0) {
        _pSession->addSqlStr("delete from " + table + " where ID = " + StringHelper::int2String(id) + ";");
    }
    return result;
}

}  // namespace CorvaneSpace
