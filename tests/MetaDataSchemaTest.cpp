/*
 * Tests how createMetaDataDBTables builds or completes the seven tables of the metadata library in
 * SQLite. It creates the tables that are missing, then adds the missing later columns to
 * T_M_NormalColumn, and either everything takes effect or nothing does. The tests start from an
 * empty, complete or earlier database, call create(), and compare the result, the echoed
 * statements and the schema read back from SQLite. The manager works on the fixture's session, so
 * it is made after the session and released before it.
 */
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"

#include "support/SessionTest.h"

#include <gtest/gtest.h>

#include <list>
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
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be checked here; otherwise a manager would be built on a session that may not exist.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        manager_ = std::make_unique<MetaDataManager>(session_);
    }

    void TearDown() override {
        // The manager was given the session pointer, so it goes before the base class tears the
        // session down.
        manager_.reset();
        SessionTest::TearDown();
    }

    // createMetaDataDBTables; echo_ receives what its commits printed.
    ResultMsg create() {
        return echoed([this] { return manager_->createMetaDataDBTables(); });
    }

    // SQLite creates sqlite_sequence by itself as soon as a table uses AUTOINCREMENT, so it is
    // left out. Sorting by name makes the result independent of the order of creation.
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

    // columnsOf gives name and type of each column, each followed by a semicolon. These pieces
    // keep the expected strings short; the comparison is exact, including the case of names such
    // as IsDeleted and isDeleted.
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
    // FkType, FkTableID and interfaceAttrType come last because they are added by alter table
    // after the create. A new library and a completed earlier one thus end up with the same column
    // order.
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

    // Seven create statements followed by three alter statements, so index 6 is the last create
    // and index 7 the first alter.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3],
              "CREATE TABLE T_M_Version( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, currMaxVersionNo integer(3),  "
              "Type varchar(255));");
    EXPECT_EQ(lines[6],
              "CREATE TABLE T_M_R_FolderTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, T_M_EntityTableID "
              "integer(3),  T_M_FolderID integer(3));");
    EXPECT_EQ(lines[7], "alter table T_M_NormalColumn add column FkType integer(3);");
}

// AUTOINCREMENT is what keeps a deleted key from being given out again; a plain integer primary
// key would reuse it once the table is empty.
TEST_F(MetaDataSchemaTest, KeysAreAssignedByTheDatabaseAndNeverReused) {
    ASSERT_EQ(create().code, 0);
    ASSERT_EQ(run("insert into T_M_EntityModel(ID, Name) values(NULL, 'a');").code, 0);
    // SQLite ignores case in table names, so the lower-case spelling reaches the same table.
    ASSERT_EQ(run("insert into t_m_r_modeltable(T_M_EntityModelID) values(1);").code, 0);
    EXPECT_EQ(run("select ID from T_M_EntityModel; select id from T_M_R_ModelTable;").msg, "1;1;");
    ASSERT_EQ(run("delete from T_M_EntityModel; insert into T_M_EntityModel(Name) values('b');").code, 0);
    // The only row had ID 1 and was deleted before the second insert, yet the new row gets 2.
    EXPECT_EQ(run("select ID from T_M_EntityModel;").msg, "2;");
}

TEST_F(MetaDataSchemaTest, ACompleteLibraryIsLeftAsItIs) {
    ASSERT_EQ(create().code, 0);
    // This row would be lost if the second call dropped and rebuilt the table, which a comparison
    // of the schema alone would not show.
    ASSERT_EQ(run("insert into T_M_Version(currMaxVersionNo) values(7);").code, 0);
    const std::string before = cvntest::schemaOf(session_);

    const ResultMsg again = create();
    EXPECT_EQ(again.code, 0) << again.msg;
    EXPECT_EQ(again.msg, "");
    EXPECT_EQ(echo_, "");  // nothing ran
    EXPECT_EQ(cvntest::schemaOf(session_), before);
    EXPECT_EQ(select("select currMaxVersionNo from T_M_Version;"), "7;");
}

// The four tables as an earlier program made them, without the three later
// tables and the three later columns of T_M_NormalColumn.
const char* const kEarlierLibrary =
    "CREATE TABLE T_M_EntityModel( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  Version "
    "integer(3),  Type varchar(255),  Description varchar(255),  isVersionLocked integer(3),  isDeleted "
    "integer(3),  isReleased integer(3),  DisplayName varchar(255));"
    "CREATE TABLE T_M_EntityTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  Version "
    "integer(3),  Description varchar(255),  T_M_EntityModelID integer(3),  IsDeleted integer(3),  addVersion "
    "integer(3),  delVersion integer(3),  DisplayName varchar(255),  innerName varchar(255),  countType "
    "integer(3));"
    "CREATE TABLE T_M_NormalColumn( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  Version "
    "integer(3),  Description varchar(255),  DefaultValue varchar(255),  DataType integer(3),  isIndex "
    "integer(3),  isOnly integer(3),  isAutoIncrement integer(3),  MaxLength integer(3),  MinLength integer(3),  "
    "NumLength integer(3),  NumPresision integer(3),  T_M_EntityViewID integer(3),  T_M_EntityTableID "
    "integer(3),  isDeleted integer(3),  addVersion integer(3),  delVersion integer(3),  DisplayName "
    "varchar(255),  innerName varchar(255),  T_M_EntityModelID integer(3),  isFindKey integer(3));"
    "CREATE TABLE T_M_Version( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, currMaxVersionNo integer(3),  Type "
    "varchar(255));";

TEST_F(MetaDataSchemaTest, CompletesTheFourTablesOfAnEarlierProgramAndKeepsTheirRows) {
    // Brings the database to the earlier state, with four tables and 22 columns in
    // T_M_NormalColumn, before any data goes in.
    mustRun(kEarlierLibrary);
    MEntityModel model;
    model.Name = "订单模型";
    ASSERT_EQ(echoed([&] { return manager_->addEntityModel(model); }).code, 0);
    // Stored as UTF-8, as the library stores texts.
    mustRun(StringHelper::GBKToUTF8("insert into T_M_EntityTable(Name, innerName, T_M_EntityModelID) "
                                    "values('旧表', '旧表_1', 1);"
                                    "insert into T_M_NormalColumn(Name, T_M_EntityTableID) values('旧列', 1);"));
    // Keeps the stored create statements of three tables to show that they are not altered.
    // T_M_NormalColumn is left out because adding columns changes its stored statement.
    const std::string modelsBefore = select("select sql from sqlite_master where name in ('T_M_EntityModel', "
                                            "'T_M_EntityTable', 'T_M_Version') order by name;");

    const ResultMsg r = create();
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "");
    // Only what was missing ran.
    EXPECT_EQ(echo_,
              "CREATE TABLE T_M_Folder( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  "
              "Description varchar(255),  folderType integer(3),  T_M_FolderID integer(3),  T_M_EntityModelID "
              "integer(3));\n"
              "CREATE TABLE T_M_R_ModelTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, T_M_EntityModelID "
              "integer(3),  T_M_EntityTableID integer(3));\n"
              "CREATE TABLE T_M_R_FolderTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, T_M_EntityTableID "
              "integer(3),  T_M_FolderID integer(3));\n"
              "alter table T_M_NormalColumn add column FkType integer(3);\n"
              "alter table T_M_NormalColumn add column FkTableID integer(3);\n"
              "alter table T_M_NormalColumn add column interfaceAttrType integer(3);\n");
    EXPECT_EQ(select("select sql from sqlite_master where name in ('T_M_EntityModel', 'T_M_EntityTable', "
                     "'T_M_Version') order by name;"),
              modelsBefore);
    // The old column row has no value for the added FkType. The NULL prints as nothing before its
    // semicolon, hence the two semicolons at the end of the expected text.
    EXPECT_EQ(select("select ID, Name from T_M_EntityModel; select Name from T_M_EntityTable; "
                     "select Name, FkType from T_M_NormalColumn;"),
              "1;" + StringHelper::GBKToUTF8("订单模型;旧表;旧列;;"));

    // Table definitions, folders and column definitions now work on it.
    MTable table;
    table.Name = "订单";
    table.Version = 1;
    table.T_M_EntityModelID = model.ID;
    // The new table gets ID 2 because the earlier table row already holds 1. The same goes for the
    // column added next, while the folder table is new and starts at 1.
    EXPECT_EQ(echoed([&] { return manager_->addMTable(table); }).msg, "2;");
    MNormalColumn column;
    column.Name = "金额";
    column.Version = 1;
    column.T_M_EntityTableID = 2;
    EXPECT_EQ(echoed([&] { return manager_->addMNormalColumn(column); }).msg, "2;");
    MFolder folder;
    folder.Name = "文件夹";
    folder.T_M_EntityModelID = model.ID;
    EXPECT_EQ(echoed([&] { return manager_->addMFolder(folder); }).msg, "1;");
    std::list<MTable> tables;
    EXPECT_EQ(manager_->getMTableListByEntityModelId(model.ID, tables).code, 0);
    // T_M_EntityTable now has two rows, but only the table added through the manager is listed for
    // the model.
    ASSERT_EQ(tables.size(), 1u);
    // The add derived the inner name from Name and Version 1, and the read returns it in UTF-8, so
    // the expected literal is converted first.
    EXPECT_EQ(tables.front().innerName, StringHelper::GBKToUTF8("订单_1"));
}

TEST_F(MetaDataSchemaTest, AddsOnlyTheLaterColumnsThatAreMissing) {
    mustRun(kEarlierLibrary);
    // Differs from the library's own definition in case and in type. It still counts as present,
    // so columns are matched by name without regard to case, and a second FkTableID, which SQLite
    // would refuse as a duplicate, is not attempted.
    mustRun("alter table T_M_NormalColumn add column fktableid integer;");
    ASSERT_EQ(create().code, 0);
    // cid counts from 0 and the earlier table has 22 columns, 0 to 21, so this selects just the
    // ones added later. The existing fktableid keeps its spelling and its place in front.
    EXPECT_EQ(select("select name from pragma_table_info('T_M_NormalColumn') where cid >= 22 order by cid;"),
              "fktableid;FkType;interfaceAttrType;");
}

// Tables, views and indexes share one set of names in SQLite. A name held by a view or an index
// does not count as an existing table, so the create is attempted and fails.
TEST_F(MetaDataSchemaTest, ANameHeldByAViewOrAnIndexFailsTheWholeCall) {
    for (const char* holder : {"create view T_M_R_ModelTable as select 1;",
                               "create index T_M_Folder on T_M_Version(Type);"}) {
        SCOPED_TRACE(holder);
        mustRun(std::string(kEarlierLibrary) + holder);
        const std::string before = cvntest::schemaOf(session_);
        const ResultMsg r = create();
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.msg.find("already"), std::string::npos) << r.msg;
        // In the view case T_M_Folder is created before T_M_R_ModelTable fails, so an unchanged
        // schema shows that the statements that had already succeeded are undone too.
        EXPECT_EQ(cvntest::schemaOf(session_), before);
        // Still the 22 earlier columns: none of the three later ones stays behind after the
        // failure.
        EXPECT_EQ(select("select count(*) from pragma_table_info('T_M_NormalColumn');"), "22;");
        // Clears the database for the next round, which creates the same four tables again.
        // Dropping T_M_Version also removes the index made on it.
        mustRun("drop table T_M_EntityModel; drop table T_M_EntityTable; drop table T_M_NormalColumn; "
                "drop table T_M_Version;");
        // The view depends on none of the dropped tables and needs its own drop. "if exists" is
        // needed because the second round has no view.
        run("drop view if exists T_M_R_ModelTable;");
    }
}

TEST_F(MetaDataSchemaTest, WithoutASessionNothingIsCreated) {
    MetaDataManager orphan(nullptr);
    const ResultMsg r = orphan.createMetaDataDBTables();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "_pSession = NULL !");
    // Read through the fixture's own session, which is still open, to show that the call did not
    // reach the database by another way.
    EXPECT_EQ(tableNames(), "");
}
