// The row queries of InstanceDataManager: one SELECT, run at once on the
// session's connection, each result row handed back as an ITableData of
// value texts. The SELECT text is built in buildSelect.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SqlGuard.h"
#include "service/internal/SqlText.h"

#include <iostream>
#include <string>

namespace CorvaneSpace {
namespace {

// Refuses what the query cannot carry or what could change what it does:
// more columns than a row holds, and an order clause other than one plain
// column name and a direction.
ResultMsg checkQuery(const std::vector<MNormalColumn>& columns, const IOrderClause* order) {
    if (columns.size() > static_cast<std::size_t>(ITableData::MaxColumns)) {
        return answers::refused("查询列数超出 " + StringHelper::int2String(ITableData::MaxColumns) + "：" +
                                StringHelper::int2String(static_cast<int>(columns.size())));
    }
    if (order != nullptr) {
        if (!sqlguard::isPlainIdentifier(order->column)) {
            return answers::refused("排序列名不合法：" + order->column);
        }
        if (!sqlguard::isOrderDirection(order->direction)) {
            return answers::refused("排序方向不合法：" + order->direction);
        }
    }
    return ResultMsg();
}

// Drops the record at the end of the list unless it was filled to the end,
// so that a row cut short (a blob column, an exception) never reaches the
// caller.
class UnfinishedRow {
public:
    explicit UnfinishedRow(std::list<ITableData>& rows) : rows_(rows) {}
    ~UnfinishedRow() {
        if (!finished_) {
            rows_.pop_back();
        }
    }
    UnfinishedRow(const UnfinishedRow&) = delete;
    UnfinishedRow& operator=(const UnfinishedRow&) = delete;

    void finished() { finished_ = true; }

private:
    std::list<ITableData>& rows_;
    bool finished_ = false;
};

// "SELECT " + the columns' inner names joined by ", " + " from " + table,
// then the conditions ("  where " and their texts back to back) and the
// order clause; no closing ";".
std::string buildSelect(const std::string& table, const std::vector<MNormalColumn>& columns,
                        const std::list<IQueryCondition>& conditions, const IOrderClause* order) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i == 0 ? "" : ", ") + columns[i].innerName;
    }
    sql += " from " + table + sqltext::whereClause(conditions);
    if (order != nullptr) {
        sql += " order by " + order->column + " " + order->direction;
    }
    return sql;
}

// Runs sql and appends one record per result row to rows, each filled in
// place at the end of the list. A blob column (type 6) cannot be returned
// yet: at the first row that reaches one, that record is dropped, the result
// set and statement are released and the constant text is thrown; rows
// appended before stay.
ResultMsg runRowQuery(CVNSession& session, const std::string& sql, const std::string& tableName,
                      const std::vector<MNormalColumn>& columns, std::list<ITableData>& rows) {
    bool metBlob = false;
    const int count = static_cast<int>(columns.size());
    ResultMsg result;
    queryread::readRowsWhile(session, sql, result, [&](const ResultSetI& resultSet) {
        rows.emplace_back();
        UnfinishedRow unfinished(rows);
        ITableData& row = rows.back();
        row.columnCount = count;
        if (count > 0) {
            row.tableName = tableName;  // a row without columns keeps it empty
        }
        for (int i = 0; i < count; ++i) {
            const MNormalColumn& column = columns[i];
            row.columnNames[i] = column.innerName;
            row.columnTypes[i] = column.DataType;
            switch (column.DataType) {
                case 1:
                    // All 64 bits: an ID or value clamped to 32 would name another row or number.
                    row.columnValues[i] = std::to_string(resultSet.getInt64(i + 1));
                    break;
                case 2:
                    row.columnValues[i] = resultSet.getString(i + 1);
                    break;
                case 3:
                    row.columnValues[i] = StringHelper::doubleTostring(resultSet.getDouble(i + 1));
                    break;
                case 6:
                    metBlob = true;
                    return false;
                default:
                    break;  // no value text for other kinds
            }
        }
        unfinished.finished();
        return true;
    });
    if (metBlob) {
        throw "Bolb 数据查询返回功能还未实现！";
    }
    return result;
}

}  // namespace

ResultMsg InstanceDataManager::getITableData(std::string tableInnerName, std::list<IQueryCondition> conditions,
                                             std::list<ITableData>& rows, IOrderClause* order) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    MTable table;
    getMTableCacheByInnerName(tableInnerName, table);
    if (table.ID < 1) {
        return answers::refused("元数据缓冲池未找到指定Table：" + tableInnerName);
    }

    std::vector<MNormalColumn> columns;
    MNormalColumn idColumn;
    idColumn.Name = "id";
    idColumn.innerName = "id";
    idColumn.DataType = 1;
    columns.push_back(idColumn);
    getMNormalColumnListByTableID(table.ID, columns);

    const ResultMsg checked = checkQuery(columns, order);
    if (checked.code != 0) {
        return checked;
    }
    const std::string sql = buildSelect(table.innerName, columns, conditions, order);
    std::cout << std::endl << sql << std::endl << std::endl;
    return runRowQuery(*_pSession, sql, tableInnerName, columns, rows);
}

ResultMsg InstanceDataManager::getITableData(std::string tableName, std::vector<MNormalColumn> columns,
                                             std::list<IQueryCondition> conditions, std::list<ITableData>& rows,
                                             IOrderClause* order) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg checked = sqlguard::checkTableName(tableName);
    if (checked.code != 0) {
        return checked;
    }
    for (const MNormalColumn& column : columns) {
        checked = sqlguard::checkColumnName(column.innerName);
        if (checked.code != 0) {
            return checked;
        }
    }
    checked = checkQuery(columns, order);
    if (checked.code != 0) {
        return checked;
    }
    return runRowQuery(*_pSession, buildSelect(tableName, columns, conditions, order), tableName, columns, rows);
}

}  // namespace CorvaneSpace
