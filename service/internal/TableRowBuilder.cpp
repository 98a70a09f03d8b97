/*
 * Collects a table row column by column, and builds query conditions. number and text both end in
 * add, which returns the builder so that calls can be chained. Integers become decimal text first,
 * as values are kept as strings.
 */
#include "service/internal/TableRowBuilder.h"

#include "CVNCommonTools/StringHelper.h"

namespace CorvaneSpace {

TableRowBuilder::TableRowBuilder(const std::string& table) {
    _row.tableName = table;
    _row.columnCount = 0;
}

TableRowBuilder& TableRowBuilder::add(const std::string& column, int kind, const std::string& value) {
    // columnCount is also the index of the next free slot; name, kind and value must go in at the
    // same index before it grows.
    _row.columnNames[_row.columnCount] = column;
    _row.columnTypes[_row.columnCount] = kind;
    _row.columnValues[_row.columnCount] = value;
    ++_row.columnCount;
    return *this;
}

TableRowBuilder& TableRowBuilder::number(const std::string& column, int value) {
    return add(column, 1, StringHelper::int2String(value));
}

TableRowBuilder& TableRowBuilder::text(const std::string& column, const std::string& value) {
    return add(column, 2, value);
}

IQueryCondition queryCondition(const std::string& column, const std::string& compareOp, const std::string& value,
                               const std::string& connector) {
    IQueryCondition c;
    c.column = column;
    c.compareOp = compareOp;
    c.value = value;
    c.connector = connector;
    return c;
}

// Passing 5 gives the value "5", without quotes.
IQueryCondition queryCondition(const std::string& column, const std::string& compareOp, int value,
                               const std::string& connector) {
    return queryCondition(column, compareOp, StringHelper::int2String(value), connector);
}

}  // namespace CorvaneSpace
