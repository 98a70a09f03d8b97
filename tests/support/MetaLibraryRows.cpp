/*
 * Builds insert statements as text, one row at a time, and runs them on a session it does not own.
 * The public methods format their values with quoted() and number(), and the statements end up in
 * insert(), which commits each together with a query for the highest ID of its table. That ID is
 * what a test passes on as modelId or tableId, so a model goes in before its tables and a table
 * before its columns.
 */
#include "support/MetaLibraryRows.h"

#include "CVNCommonTools/ResultMsg.h"
#include "CVNCommonTools/StringHelper.h"
#include "support/SessionTest.h"

#include <gtest/gtest.h>

using CorvaneSpace::StringHelper;

namespace cvntest {
namespace {

// Doubles the single quotes so that the text stays one SQL literal: O'Neil becomes 'O''Neil'.
std::string quoted(const std::string& text) {
    std::string doubled = text;
    StringHelper::string_replace(doubled, "'", "''");
    return "'" + doubled + "'";
}

std::string number(int value) { return StringHelper::int2String(value); }

}  // namespace

int MetaLibraryRows::addModel(const std::string& name, int version, int isVersionLocked) {
    return insert(
        "insert into T_M_EntityModel(Name,Version,Type,Description,isVersionLocked,isDeleted,"
        "isReleased,DisplayName) values(" +
            quoted(name) + "," + number(version) + ",'0',''," + number(isVersionLocked) + ",0,0,'')",
        "T_M_EntityModel");
}

int MetaLibraryRows::addTable(int modelId, const std::string& name, const std::string& innerName, int addVersion) {
    // The link needs the table's ID, so the table goes in first; the ID of the link row is
    // dropped.
    const int id = insertTable(modelId, name, innerName, addVersion);
    linkTable(modelId, id);
    return id;
}

int MetaLibraryRows::addOwnedTable(int modelId, const std::string& name) { return insertTable(modelId, name, name, 1); }

int MetaLibraryRows::linkTable(int modelId, int tableId) {
    return insert("insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(" + number(modelId) + "," +
                      number(tableId) + ")",
                  "T_M_R_ModelTable");
}

// The values must keep the order of the column names: 256,0,10,3,-1 are MaxLength, MinLength,
// NumLength, NumPresision and T_M_EntityViewID, and addVersion fills both Version and addVersion.
int MetaLibraryRows::addColumn(int tableId, const std::string& name, const std::string& innerName, int dataType,
                               int addVersion, int delVersion) {
    return insert(
        "insert into T_M_NormalColumn(Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,"
        "isAutoIncrement,MaxLength,MinLength,NumLength,NumPresision,T_M_EntityViewID,"
        "T_M_EntityTableID,isDeleted,addVersion,delVersion,DisplayName,innerName,T_M_EntityModelID,"
        "isFindKey,FkType,FkTableID,interfaceAttrType) values(" +
            quoted(name) + "," + number(addVersion) + ",'',''," + number(dataType) + ",0,0,0,256,0,10,3,-1," +
            number(tableId) + ",0," + number(addVersion) + "," + number(delVersion) + ",''," + quoted(innerName) +
            ",NULL,0,0,-1,0)",
        "T_M_NormalColumn");
}

int MetaLibraryRows::insertTable(int modelId, const std::string& name, const std::string& innerName, int addVersion) {
    return insert(
        "insert into T_M_EntityTable(Name,Version,Description,T_M_EntityModelID,IsDeleted,"
        "addVersion,delVersion,DisplayName,innerName,countType) values(" +
            quoted(name) + "," + number(addVersion) + ",''," + number(modelId) + ",0," + number(addVersion) + ",0,''," +
            quoted(innerName) + ",0)",
        "T_M_EntityTable");
}

int MetaLibraryRows::insert(const std::string& statement, const std::string& table) {
    // With insert and select in one batch, msg is "7;" for a new row 7, unless a select that was
    // already pending adds its values.
    const CorvaneSpace::ResultMsg result =
        commitQuietly(session_, StringHelper::GBKToUTF8(statement) + ";select max(ID) from " + table + ";");
    // EXPECT and not ASSERT, since a fatal gtest assertion needs a function that returns void; the
    // caller goes on with 0.
    EXPECT_EQ(result.code, 0) << result.msg;
    return result.code == 0 ? StringHelper::string2int(result.msg) : 0;
}

}  // namespace cvntest
