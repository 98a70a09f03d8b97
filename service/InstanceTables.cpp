// The table and column operations of InstanceDataManager on the data tables
// of an instance database: the text of every statement they run is built
// here. Each committing operation commits the whole buffer of its session,
// so statements a caller left pending run (or fail) with it.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "service/CVNSession.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SqlGuard.h"
#include "service/internal/TransactionScope.h"

#include <vector>

namespace CorvaneSpace {
namespace {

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

// A declared type as the database reports it may be written back into a
// statement when it holds nothing that could end the statement or open a
// quote or comment: names, numbers, blanks, parentheses, commas and signs.
bool isPlainTypeText(const std::string& type) {
    if (type.find("--") != std::string::npos) {
        return false;
    }
    for (char ch : type) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80 ||
                        c == '_' || c == '$' || c == ' ' || c == '(' || c == ')' || c == ',' || c == '+' || c == '-' ||
                        c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// One column of a table as "PRAGMA table_info" reports it.
struct ReportedColumn {
    int position = 0;
    std::string name;
    std::string declaredType;
};

// Reads the columns of the table but its ID column (in any letter case), in
// table order, and appends them to columns. The result is the query's;
// gotStatement is false when the connection gave no statement, and then
// nothing was read. A table that does not exist has no columns.
ResultMsg readColumns(CVNSession& session, const std::string& table, std::vector<ReportedColumn>& columns,
                      bool& gotStatement) {
    const std::string sql = "PRAGMA table_info(" + table + ")";
    ResultMsg result;
    gotStatement = queryread::readRows(session, sql, result, [&columns](const ResultSetI& row) {
        ReportedColumn column;
        column.position = row.getInt(1);
        column.name = row.getString(2);
        if (StringHelper::strToUpper(column.name) == "ID") {
            return;
        }
        column.declaredType = row.getString(3);
        columns.push_back(column);
    });
    return result;
}

// The type code of a declared type: by the text before its first "(", in
// upper case; -1 for anything but INTEGER, VARCHAR and REAL.
int dataTypeOf(const std::string& declaredType) {
    const std::vector<std::string> pieces = StringHelper::splitString(declaredType, "(");
    if (pieces.empty()) {
        return -1;
    }
    const std::string kind = StringHelper::strToUpper(pieces.front());
    if (kind == "INTEGER") {
        return 1;
    }
    if (kind == "VARCHAR") {
        return 2;
    }
    if (kind == "REAL") {
        return 3;
    }
    return -1;
}

const char* const kTempTable = "temptemptemp";

// The sequence SQLite keeps for an AUTOINCREMENT table: the highest ID it
// ever handed out, which may lie above every ID the table still holds (the
// last rows were deleted). found is false when the table has none (declared
// without AUTOINCREMENT, or never given a row). sqlite_sequence must exist,
// as it does once an AUTOINCREMENT table such as temptemptemp was made.
ResultMsg readSequence(CVNSession& session, const std::string& table, std::string& sequence, bool& found) {
    found = false;
    ResultMsg result = queryread::readRows(
        session, "select seq from sqlite_sequence where name = '" + table + "' collate nocase;",
        [&](const ResultSetI& row) {
            sequence = row.getString(1);
            found = true;
        });
    // The value comes from the file and is written back into a statement.
    if (result.code == 0 && found && !sqlguard::isNumericLiteral(sequence)) {
        result = answers::refused("表 " + table + " 的自增序号不合法：" + sequence);
    }
    return result;
}

// Gives the rebuilt table (named table, as the rename named it) the
// sequence its predecessor had, so that no ID the table handed out before is
// handed out again. It runs on the connection at once, inside the caller's
// transaction scope, and is not echoed: the batches of a column removal stay
// the copy, the drop and the rename.
ResultMsg restoreSequence(CVNSession& session, const std::string& table, const std::string& sequence) {
    return session.getPConnection()->execute(
        "update sqlite_sequence set seq = " + sequence + " where name = '" + table +
        "';insert into sqlite_sequence(name, seq) select '" + table + "', " + sequence +
        " where not exists (select 1 from sqlite_sequence where name = '" + table + "');");
}

}  // namespace

ResultMsg InstanceDataManager::addMTableInstance(MTable table, std::list<MNormalColumn> columns) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string tableName = physicalName(table.innerName, table.Name);
    ResultMsg result = sqlguard::checkTableName(tableName);
    if (result.code != 0) {
        return result;
    }
    std::string definitions;
    bool first = true;
    for (const MNormalColumn& column : columns) {
        const std::string columnName = physicalName(column.innerName, column.Name);
        result = sqlguard::checkColumnName(columnName);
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
        return answers::noSession();
    }
    ResultMsg result = sqlguard::checkTableName(tableName);
    if (result.code == 0) {
        result = sqlguard::checkColumnName(column.innerName);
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

ResultMsg InstanceDataManager::renameNormalColumnInstance(std::string tableName, std::string oldName,
                                                          std::string newName) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result = sqlguard::checkTableName(tableName);
    if (result.code == 0) {
        result = sqlguard::checkColumnName(oldName);
    }
    if (result.code == 0) {
        result = sqlguard::checkColumnName(newName);
    }
    if (result.code != 0) {
        return result;
    }
    return appendAndCommit(_pSession,
                           "alter table " + tableName + " rename column " + oldName + " to " + newName + ";");
}

ResultMsg InstanceDataManager::renameTableInstance(std::string oldName, std::string newName) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result = sqlguard::checkTableName(oldName);
    if (result.code == 0) {
        result = sqlguard::checkTableName(newName);
    }
    if (result.code != 0) {
        return result;
    }
    return appendAndCommit(_pSession, "alter table " + oldName + " rename to " + newName + ";");
}

ResultMsg InstanceDataManager::delTableInstance(std::string tableName) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result = sqlguard::checkTableName(tableName);
    if (result.code != 0) {
        return result;
    }
    return appendAndCommit(_pSession, "drop table " + tableName + ";");
}

// Rebuilds the table without the column: copy into temptemptemp, drop the
// table, rename the copy, and give it the old table's ID sequence. All of it
// is one transaction scope, so a failed step leaves the table exactly as it
// was and no temptemptemp behind.
ResultMsg InstanceDataManager::delNormalColumnInstance(std::string tableName, std::string columnName) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // The column name is only compared, never written; any name but one
    // that a zero byte would cut short may name no column at all.
    ResultMsg result = sqlguard::checkTableName(tableName);
    if (result.code == 0) {
        result = sqlguard::checkNoZeroByte("列名", columnName);
    }
    if (result.code != 0) {
        return result;
    }
    std::vector<ReportedColumn> columns;
    bool gotStatement = false;
    result = readColumns(*_pSession, tableName, columns, gotStatement);
    if (!gotStatement) {
        result.code = 1;
        result.msg.clear();
        return result;
    }
    if (result.code != 0) {
        return result;
    }

    std::string definitions;
    std::string copiedColumns = "ID";
    for (const ReportedColumn& column : columns) {
        if (column.name == columnName) {
            continue;
        }
        // The names and types come from the file; they are written back
        // unquoted, so they must not be able to change the statements.
        result = sqlguard::checkColumnName(column.name);
        if (result.code == 0 && !isPlainTypeText(column.declaredType)) {
            result = answers::refused("列类型不合法：" + column.declaredType);
        }
        if (result.code != 0) {
            return result;
        }
        definitions += (definitions.empty() ? "" : ",  ") + column.name +
                       (column.declaredType.empty() ? "" : " " + column.declaredType);
        copiedColumns += "," + column.name;
    }

    TransactionScope scope(_pSession);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    _pSession->addSqlStr(createTableText(kTempTable, definitions) + "insert into " + kTempTable + "(" + copiedColumns +
                         ") select " + copiedColumns + " from " + tableName + ";");
    result = _pSession->commit();
    if (result.code != 0) {
        return result;
    }
    std::string trimmedName = tableName;
    StringHelper::TrimSpace(trimmedName);
    std::string sequence;
    bool hasSequence = false;
    const ResultMsg sequenceRead = readSequence(*_pSession, trimmedName, sequence, hasSequence);
    if (sequenceRead.code != 0) {
        return sequenceRead;
    }
    result = appendAndCommit(_pSession, "drop table  " + tableName + ";");
    if (result.code != 0) {
        return result;
    }
    result = appendAndCommit(_pSession, std::string("alter table ") + kTempTable + " rename to " + tableName + ";");
    if (result.code != 0) {
        return result;
    }
    if (hasSequence) {
        const ResultMsg restored = restoreSequence(*_pSession, trimmedName, sequence);
        if (restored.code != 0) {
            return restored;
        }
    }
    return scope.commitWith(result);
}

ResultMsg InstanceDataManager::getColumnInfo(std::string tableName, std::list<MNormalColumn>& columns) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result = sqlguard::checkTableName(tableName);
    if (result.code != 0) {
        return result;
    }
    std::vector<ReportedColumn> reported;
    bool gotStatement = false;
    result = readColumns(*_pSession, tableName, reported, gotStatement);
    for (const ReportedColumn& r : reported) {
        MNormalColumn column;
        column.ID = r.position;
        column.innerName = r.name;
        column.DataType = dataTypeOf(r.declaredType);
        columns.push_back(column);
    }
    return result;
}

ResultMsg InstanceDataManager::alterStringNormalColumnLength(std::string, std::string, int) { return ResultMsg(); }

}  // namespace CorvaneSpace
