// The table and column operations of InstanceDataManager on the data tables
// of an instance database: the text of every statement they run is built
// here. Each committing operation commits the whole buffer of its session,
// so statements a caller left pending run (or fail) with it.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "service/SqlGuard.h"

namespace CorvaneSpace {
namespace {

const char* const kNoSession = "_pSession = NULL !";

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

// Code 0 when the name may stand unquoted in a statement.
ResultMsg checkTableName(const std::string& name) {
    return sqlguard::isPlainIdentifier(name) ? ResultMsg() : refused("表名不合法：" + name);
}

ResultMsg checkColumnName(const std::string& name) {
    return sqlguard::isPlainIdentifier(name) ? ResultMsg() : refused("列名不合法：" + name);
}

// The physical name of a table or column definition: its inner name without
// blanks at the ends, or its Name as it stands when nothing is left.
std::string physicalName(const std::string& innerName, const std::string& name) {
    std::string trimmed = innerName;
    StringHelper::TrimSpace(trimmed);
    return trimmed.empty() ? name : trimmed;
}

enum class Declaring { TableCreation, ColumnAddition };

// The declared type of a column, with its leading blank; empty for a column
// without a declared type. The two forms differ only for blobs.
std::string typeText(const MNormalColumn& column, Declaring declaring) {
    switch (column.DataType) {
        case 1:
            return " integer(" + StringHelper::int2String(column.NumPresision) + ")";
        case 2:
            return " varchar(" + StringHelper::int2String(column.MaxLength) + ")";
        case 3:
            return " real(" + StringHelper::int2String(column.MaxLength) + "," +
                   StringHelper::int2String(column.NumPresision) + ")";
        case 6:
            return declaring == Declaring::TableCreation ? "  BLOB " : " blob ";
        default:
            return std::string();
    }
}

const char* const kIdColumn = " ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT";

// "CREATE TABLE name( ID ..., def,  def);" or, without definitions,
// "CREATE TABLE name( ID ... );".
std::string createTableText(const std::string& table, const std::string& definitions) {
    if (definitions.empty()) {
        return "CREATE TABLE " + table + "(" + kIdColumn + " );";
    }
    return "CREATE TABLE " + table + "(" + kIdColumn + ", " + definitions + ");";
}

ResultMsg appendAndCommit(CVNSession* session, const std::string& sql) {
    session->addSqlStr(sql);
    return session->commit();
}

}  // namespace

ResultMsg InstanceDataManager::addMTableInstance(MTable table, std::list<MNormalColumn> columns) {
    if (_pSession == nullptr) {
        return noSession();
    }
    const std::string tableName = physicalName(table.innerName, table.Name);
    ResultMsg result = checkTableName(tableName);
    if (result.code != 0) {
        return result;
    }
    std::string definitions;
    bool first = true;
    for (const MNormalColumn& column : columns) {
        const std::string columnName = physicalName(column.innerName, column.Name);
        result = checkColumnName(columnName);
        if (result.code != 0) {
            return result;
        }
        definitions += (first ? "" : ",  ") + columnName + typeText(column, Declaring::TableCreation);
        first = false;
    }
    return appendAndCommit(_pSession, createTableText(tableName, definitions));
}

ResultMsg InstanceDataManager::addNormalColumnInstance(std::string tableName, MNormalColumn column) {
    if (_pSession == nullptr) {
        return noSession();
    }
    ResultMsg result = checkTableName(tableName);
    if (result.code == 0) {
        result = checkColumnName(column.innerName);
    }
    if (result.code != 0) {
        return result;
    }
    if (column.DataType == 4 || column.DataType == 5) {
        column.DataType = 6;  // added columns of these kinds hold blobs
    }
    return appendAndCommit(_pSession, "alter table " + tableName + " add column " + column.innerName +
                                          typeText(column, Declaring::ColumnAddition) + ";");
}

}  // namespace CorvaneSpace
