#include "service/MetaDataManager.h"

#include "support/SessionTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaneSpace;

// A session on the service's metadata library path with a metadata manager on it.
class MetaDataSchemaTest : public cvntest::SessionTest {
protected:
    MetaDataSchemaTest() : SessionTest("./CVNConfig.cvn") {}

    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        manager_ = std::make_unique<MetaDataManager>(session_);
    }

    void TearDown() override {
        manager_.reset();
        SessionTest::TearDown();
    }

    // createMetaDataDBTables; echo_ receives what its commits printed.
    ResultMsg create() {
        return echoed([this] { return manager_->createMetaDataDBTables(); });
    }

    std::string tableNames() {
        return select("select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence' "
                      "order by name;");
    }

    std::unique_ptr<MetaDataManager> manager_;
};

TEST_F(MetaDataSchemaTest, CreatesEveryTableOfTheLibraryWithItsColumnsInOrder) {
    const ResultMsg r = create();
    // The statements as they were run, one echoed line each.
    const std::vector<std::string> lines = cvntest::linesOf(echo_);
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(tableNames(),
              "T_M_EntityModel;T_M_EntityTable;T_M_Folder;T_M_NormalColumn;T_M_R_FolderTable;T_M_R_ModelTable;"
              "T_M_Version;");

    const std::string id = "ID;INTEGER;";
    const std::string i = "integer(3);";
    const std::string t = "varchar(255);";
    EXPECT_EQ(columnsOf("T_M_EntityModel"), id + "Name;" + t + "Version;" + i + "Type;" + t + "Description;" + t +
                                                "isVersionLocked;" + i + "isDeleted;" + i + "isReleased;" + i +
                                                "DisplayName;" + t);
    EXPECT_EQ(columnsOf("T_M_EntityTable"), id + "Name;" + t + "Version;" + i + "Description;" + t +
                                                "T_M_EntityModelID;" + i + "IsDeleted;" + i + "addVersion;" + i +
                                                "delVersion;" + i + "DisplayName;" + t + "innerName;" + t +
                                                "countType;" + i);
    EXPECT_EQ(columnsOf("T_M_NormalColumn"),
              id + "Name;" + t + "Version;" + i + "Description;" + t + "DefaultValue;" + t + "DataType;" + i +
                  "isIndex;" + i + "isOnly;" + i + "isAutoIncrement;" + i + "MaxLength;" + i + "MinLength;" + i +
                  "NumLength;" + i + "NumPresision;" + i + "T_M_EntityViewID;" + i + "T_M_EntityTableID;" + i +
                  "isDeleted;" + i + "addVersion;" + i + "delVersion;" + i + "DisplayName;" + t + "innerName;" + t +
                  "T_M_EntityModelID;" + i + "isFindKey;" + i + "FkType;" + i + "FkTableID;" + i +
                  "interfaceAttrType;" + i);
    EXPECT_EQ(columnsOf("T_M_Version"), id + "currMaxVersionNo;" + i + "Type;" + t);
    EXPECT_EQ(columnsOf("T_M_Folder"), id + "Name;" + t + "Description;" + t + "folderType;" + i +
                                           "T_M_FolderID;" + i + "T_M_EntityModelID;" + i);
    EXPECT_EQ(columnsOf("T_M_R_ModelTable"), id + "T_M_EntityModelID;" + i + "T_M_EntityTableID;" + i);
    EXPECT_EQ(columnsOf("T_M_R_FolderTable"), id + "T_M_EntityTableID;" + i + "T_M_FolderID;" + i);

    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3],
              "CREATE TABLE T_M_Version( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, currMaxVersionNo integer(3),  "
              "Type varchar(255));");
    EXPECT_EQ(lines[6],
              "CREATE TABLE T_M_R_FolderTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, T_M_EntityTableID "
              "integer(3),  T_M_FolderID integer(3));");
    EXPECT_EQ(lines[7], "alter table T_M_NormalColumn add column FkType integer(3);");
}

TEST_F(MetaDataSchemaTest, KeysAreAssignedByTheDatabaseAndNeverReused) {
    ASSERT_EQ(create().code, 0);
    ASSERT_EQ(run("insert into T_M_EntityModel(ID, Name) values(NULL, 'a');").code, 0);
    ASSERT_EQ(run("insert into t_m_r_modeltable(T_M_EntityModelID) values(1);").code, 0);
    EXPECT_EQ(run("select ID from T_M_EntityModel; select id from T_M_R_ModelTable;").msg, "1;1;");
    ASSERT_EQ(run("delete from T_M_EntityModel; insert into T_M_EntityModel(Name) values('b');").code, 0);
    EXPECT_EQ(run("select ID from T_M_EntityModel;").msg, "2;");
}

TEST_F(MetaDataSchemaTest, FailsAsAWholeOnALibraryThatHasATableAlready) {
    ASSERT_EQ(create().code, 0);
    ASSERT_EQ(run("insert into T_M_Version(currMaxVersionNo) values(7);").code, 0);
    const ResultMsg again = create();
    EXPECT_NE(again.code, 0);
    EXPECT_NE(again.msg.find("T_M_EntityModel"), std::string::npos) << again.msg;
    EXPECT_EQ(run("select currMaxVersionNo from T_M_Version;").msg, "7;");
    EXPECT_EQ(run("select count(*) from pragma_table_info('T_M_NormalColumn');").msg, "25;");

    // A library with only one of the later tables: nothing of the rest stays.
    ASSERT_EQ(run("drop table T_M_EntityModel; drop table T_M_EntityTable; drop table T_M_NormalColumn; "
                  "drop table T_M_Version; drop table T_M_R_ModelTable; drop table T_M_R_FolderTable;")
                  .code,
              0);
    EXPECT_NE(create().code, 0);
    EXPECT_EQ(tableNames(), "T_M_Folder;");
}

TEST_F(MetaDataSchemaTest, WithoutASessionNothingIsCreated) {
    MetaDataManager orphan(nullptr);
    const ResultMsg r = orphan.createMetaDataDBTables();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "_pSession = NULL !");
    EXPECT_EQ(tableNames(), "");
}
