#ifndef TESTS_SUPPORT_METALIBRARYROWS_H
#define TESTS_SUPPORT_METALIBRARYROWS_H

// Header only: the support library does not link the library's objects, the
// tests that include this do.

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "support/SessionTest.h"

#include <gtest/gtest.h>

#include <string>

namespace cvntest {

// Writes definitions into a metadata library (made by createMetaDataDBTables)
// with plain SQL, so tests can set up model versions, including ones the
// metadata manager's rules would refuse. Texts are given in GBK and stored
// as UTF-8, as the row writers store them. Each call returns the new row's ID
// (0 when the insert failed).
class MetaLibraryRows {
public:
    explicit MetaLibraryRows(CorvaneSpace::CVNSession* session) : session_(session) {}

    int addModel(const std::string& name, int version) {
        return insert("insert into T_M_EntityModel(Name,Version,Type,Description,isVersionLocked,isDeleted,"
                      "isReleased,DisplayName) values(" +
                      quoted(name) + "," + number(version) + ",'0','',1,0,0,'')",
                      "T_M_EntityModel");
    }

    // A table definition owned by the model version and linked to it.
    int addTable(int modelId, const std::string& name, const std::string& innerName, int addVersion) {
        const int id = insert("insert into T_M_EntityTable(Name,Version,Description,T_M_EntityModelID,IsDeleted,"
                              "addVersion,delVersion,DisplayName,innerName,countType) values(" +
                                  quoted(name) + "," + number(addVersion) + ",''," + number(modelId) + ",0," +
                                  number(addVersion) + ",0,''," + quoted(innerName) + ",0)",
                              "T_M_EntityTable");
        linkTable(modelId, id);
        return id;
    }

    // Links a table definition to a further model version.
    void linkTable(int modelId, int tableId) {
        insert("insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(" + number(modelId) + "," +
                   number(tableId) + ")",
               "T_M_R_ModelTable");
    }

    int addColumn(int tableId, const std::string& name, const std::string& innerName, int dataType, int addVersion,
                  int delVersion = 0) {
        return insert("insert into T_M_NormalColumn(Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,"
                      "isAutoIncrement,MaxLength,MinLength,NumLength,NumPresision,T_M_EntityViewID,"
                      "T_M_EntityTableID,isDeleted,addVersion,delVersion,DisplayName,innerName,T_M_EntityModelID,"
                      "isFindKey,FkType,FkTableID,interfaceAttrType) values(" +
                          quoted(name) + "," + number(addVersion) + ",'',''," + number(dataType) +
                          ",0,0,0,256,0,10,3,-1," + number(tableId) + ",0," + number(addVersion) + "," +
                          number(delVersion) + ",''," + quoted(innerName) + ",NULL,0,0,-1,0)",
                      "T_M_NormalColumn");
    }

private:
    static std::string quoted(const std::string& text) {
        std::string doubled = text;
        CorvaneSpace::StringHelper::string_replace(doubled, "'", "''");
        return "'" + doubled + "'";
    }

    static std::string number(int value) { return CorvaneSpace::StringHelper::int2String(value); }

    int insert(const std::string& statement, const std::string& table) {
        const CorvaneSpace::ResultMsg result = commitQuietly(
            session_, CorvaneSpace::StringHelper::GBKToUTF8(statement) + ";select max(ID) from " + table + ";");
        EXPECT_EQ(result.code, 0) << result.msg;
        return result.code == 0 ? CorvaneSpace::StringHelper::string2int(result.msg) : 0;
    }

    CorvaneSpace::CVNSession* session_;
};

}  // namespace cvntest

#endif
