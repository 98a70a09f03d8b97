// The tables of the metadata library, created in the format of instance data
// tables through a temporary InstanceDataManager on the manager's session.
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/TransactionScope.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace CorvaneSpace {
namespace {

enum class Kind { Integer, Text };

struct ColumnSpec {
    const char* name;
    Kind kind;
};

struct TableSpec {
    const char* name;
    std::vector<ColumnSpec> columns;  // without ID, which every table has first
};

constexpr Kind I = Kind::Integer;
constexpr Kind T = Kind::Text;

// The tables in the order they are created; the first four are the library's
// original ones, the other three are read and written by the folder, table
// and column operations.
const std::vector<TableSpec>& libraryTables() {
    static const std::vector<TableSpec> tables = {
        {"T_M_EntityModel",
         {{"Name", T}, {"Version", I}, {"Type", T}, {"Description", T}, {"isVersionLocked", I}, {"isDeleted", I},
          {"isReleased", I}, {"DisplayName", T}}},
        {"T_M_EntityTable",
         {{"Name", T}, {"Version", I}, {"Description", T}, {"T_M_EntityModelID", I}, {"IsDeleted", I},
          {"addVersion", I}, {"delVersion", I}, {"DisplayName", T}, {"innerName", T}, {"countType", I}}},
        {"T_M_NormalColumn",
         {{"Name", T},          {"Version", I},          {"Description", T},      {"DefaultValue", T},
          {"DataType", I},      {"isIndex", I},          {"isOnly", I},           {"isAutoIncrement", I},
          {"MaxLength", I},     {"MinLength", I},        {"NumLength", I},        {"NumPresision", I},
          {"T_M_EntityViewID", I}, {"T_M_EntityTableID", I}, {"isDeleted", I},    {"addVersion", I},
          {"delVersion", I},    {"DisplayName", T},      {"innerName", T},        {"T_M_EntityModelID", I},
          {"isFindKey", I}}},
        {"T_M_Version", {{"currMaxVersionNo", I}, {"Type", T}}},
        {"T_M_Folder",
         {{"Name", T}, {"Description", T}, {"folderType", I}, {"T_M_FolderID", I}, {"T_M_EntityModelID", I}}},
        {"T_M_R_ModelTable", {{"T_M_EntityModelID", I}, {"T_M_EntityTableID", I}}},
        {"T_M_R_FolderTable", {{"T_M_EntityTableID", I}, {"T_M_FolderID", I}}},
    };
    return tables;
}

// Columns of T_M_NormalColumn that came after its table, added in this order.
const std::vector<ColumnSpec>& laterNormalColumns() {
    static const std::vector<ColumnSpec> columns = {{"FkType", I}, {"FkTableID", I}, {"interfaceAttrType", I}};
    return columns;
}

// A text column is declared varchar(255), an integer one integer(3) (the
// record's default precision).
MNormalColumn columnOf(const ColumnSpec& spec) {
    MNormalColumn column;
    column.Name = spec.name;
    column.innerName = spec.name;
    if (spec.kind == Kind::Text) {
        column.DataType = 2;
        column.MaxLength = 255;
    } else {
        column.DataType = 1;
    }
    return column;
}

// Whether the library holds a table of that name (letter case aside, as
// SQLite compares names). Only a table counts: a view or an index of that
// name is left for the CREATE to run into.
ResultMsg hasTable(CVNSession& session, const std::string& table, bool& found) {
    found = false;
    return queryread::readRows(session,
                               "select name from sqlite_master where type = 'table' and name = '" + table +
                                   "' collate nocase;",
                               [&found](const ResultSetI&) { found = true; });
}

// Whether the table has a column of that name, letter case aside.
ResultMsg hasColumn(InstanceDataManager& writer, const std::string& table, const std::string& column, bool& found) {
    std::list<MNormalColumn> columns;
    const ResultMsg result = writer.getColumnInfo(table, columns);
    found = false;
    for (const MNormalColumn& existing : columns) {
        found = found || StringHelper::strToUpper(existing.innerName) == StringHelper::strToUpper(column);
    }
    return result;
}

}  // namespace

// Completes the library: a table that exists already (as a table) and a
// later column that T_M_NormalColumn has already count as made, so a library
// an earlier program made with the first four tables gets the rest, and a
// complete one is left alone; rows and existing tables are never rebuilt.
// All or nothing: everything is created inside one transaction scope, so
// the first statement or read the database refuses (a name held by a view
// or an index, for one) undoes everything and its failure is returned. The
// scope takes the write lock before the first look, so a second program
// completing the same library waits and then finds the tables made.
ResultMsg MetaDataManager::createMetaDataDBTables() {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result;
    InstanceDataManager* made = nullptr;
    _pSession->createInstanceDataManager(made, 0);
    if (made == nullptr) {
        result.code = 1;
        return result;
    }
    const std::unique_ptr<InstanceDataManager> writer(made);

    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    for (const TableSpec& spec : libraryTables()) {
        bool exists = false;
        result = hasTable(*_pSession, spec.name, exists);
        if (result.code != 0) {
            return result;
        }
        if (exists) {
            continue;
        }
        MTable table;
        table.Name = spec.name;
        table.innerName = spec.name;
        std::list<MNormalColumn> columns;
        for (const ColumnSpec& column : spec.columns) {
            columns.push_back(columnOf(column));
        }
        result = writer->addMTableInstance(table, columns);
        if (result.code != 0) {
            return result;
        }
    }
    for (const ColumnSpec& column : laterNormalColumns()) {
        bool exists = false;
        result = hasColumn(*writer, "T_M_NormalColumn", column.name, exists);
        if (result.code != 0) {
            return result;
        }
        if (exists) {
            continue;
        }
        result = writer->addNormalColumnInstance("T_M_NormalColumn", columnOf(column));
        if (result.code != 0) {
            return result;
        }
    }
    result = scope.commit();
    if (result.code != 0) {
        return result;
    }
    return ResultMsg();
}

}  // namespace CorvaneSpace
