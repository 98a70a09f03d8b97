// The tables of the metadata library, created in the format of instance data
// tables through a temporary InstanceDataManager on the manager's session.
#include "service/MetaDataManager.h"

#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/internal/ManagerAnswers.h"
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

}  // namespace

// All or nothing: every table and column is created inside one transaction
// scope, so the first statement the database refuses (a table that exists
// already, for one) undoes everything and its failure is returned.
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

    TransactionScope scope(_pSession);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    for (const TableSpec& spec : libraryTables()) {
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
