/*
 * Checks how the manager writes and reads the single-row description an instance database keeps
 * about itself. The tests build the information table from column definitions, then update and
 * read it through the manager and compare the echoed SQL, the stored rows and the record filled
 * in. The rewrite is an UPDATE of the row with ID 1, so a row has to exist before it can have any
 * effect. Further tests cover a table with fewer columns, several rows, no rows, a damaged file
 * and a manager without a session.
 */
#include "service/InstanceDataManager.h"

#include "support/DamagedFile.h"
#include "support/InstanceManagerTest.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

using namespace CorvaneSpace;

namespace {

// The definitions an instance database's information table is made from.
MTable infoTable() {
    // Name is the only field set, and it is the name that appears in the resulting CREATE TABLE.
    MTable table;
    table.Name = "T_I_EntityModelInstanceInfo";
    return table;
}

// Builds the definitions in table order. Data type 2 becomes varchar(256) and 1 becomes
// integer(3). Some names end in a space, which is carried into the SQL and accounts for the double
// spaces in the expected text, such as "isEncrypted  integer(3)".
std::list<MNormalColumn> infoColumns(bool withLastTwo) {
    struct Spec {
        const char* name;
        int dataType;
        const char* label;
    };
    const Spec specs[] = {
        {"name", 2, "名称"},           {"version", 1, "版本号"},          {"checkCode", 2, "校验码"},
        {"type", 2, "类型"},           {"description", 2, "描述"},        {"isEncrypted ", 1, "是否加密"},
        {"location ", 2, "db文件路径"}, {"MProjectGUID ", 2, "MProjectGUID"},
        {"M_CVQVersion ", 2, "本数据文件对应的元模型版本"},
    };
    std::list<MNormalColumn> columns;
    for (const Spec& spec : specs) {
        MNormalColumn column;
        column.Name = spec.name;
        column.DataType = spec.dataType;
        column.Description = spec.label;
        columns.push_back(column);
    }
    if (!withLastTwo) {
        // Keeps 7 of the 9 columns, dropping MProjectGUID and M_CVQVersion from the end. The
        // number depends on the order and length of specs.
        columns.resize(7);
    }
    return columns;
}

// The check code "anything" must not reach the table; the update writes its fixed text instead.
IEntityModel sampleInfo() {
    IEntityModel info;
    info.name = "M";
    info.version = 2;
    info.location = "d.db";
    info.isEncrypted = 0;
    info.checkCode = "anything";
    return info;
}

}  // namespace

// A session on "inst.db" with an instance data manager on it.
class InstanceInformationTest : public cvntest::InstanceManagerTest {
protected:
    InstanceInformationTest() : InstanceManagerTest("inst.db") {}

    // The information table with one empty row (ID 1).
    void makeInfoTable(bool withLastTwo) {
        ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(infoTable(), infoColumns(withLastTwo)); }).code, 0);
        // NULL for an INTEGER PRIMARY KEY makes SQLite assign the id, which is 1 in a new table
        // and so the row the update addresses.
        ASSERT_EQ(run("insert into T_I_EntityModelInstanceInfo(ID) values(NULL);").code, 0);
    }
};

TEST_F(InstanceInformationTest, TheRowIsRewrittenAndReadBackWithTheFixedCheckCode) {
    ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(infoTable(), infoColumns(true)); }).code, 0);
    // The exact text is compared because it fixes the column order and the type given to each data
    // type.
    EXPECT_EQ(echoText(),
              "CREATE TABLE T_I_EntityModelInstanceInfo( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name "
              "varchar(256),  version integer(3),  checkCode varchar(256),  type varchar(256),  description "
              "varchar(256),  isEncrypted  integer(3),  location  varchar(256),  MProjectGUID  varchar(256),  "
              "M_CVQVersion  varchar(256));");
    ASSERT_EQ(run("insert into T_I_EntityModelInstanceInfo(ID) values(NULL);").code, 0);

    const ResultMsg updated = echoed([this] { return manager_->updateEntityModelInstanceInfo(sampleInfo()); });
    EXPECT_EQ(updated.code, 0) << updated.msg;
    EXPECT_EQ(updated.msg, "");
    // Fields left empty in the record are written as empty strings rather than skipped, so an
    // update replaces the whole row.
    EXPECT_EQ(echoText(),
              "UPDATE  T_I_EntityModelInstanceInfo  SET name='M',version=2,checkCode='\xE5\xBE\x85\xE7\xA1\xAE\xE5\xAE"
              "\x9A\xE5\x8A\xA0\xE5\xAF\x86\xE6\x96\xB9\xE6\xA1\x88',type='',description='',location='d.db',"
              "isEncrypted=0,MProjectGUID='',M_CVQVersion=''  where id=1;");

    IEntityModel info;
    // Set beforehand to show that an empty stored value overwrites what the record held, unlike a
    // column that the table lacks.
    info.MProjectGUID = "before";
    const ResultMsg read = manager_->getEntityModelInstanceInfo(info);
    EXPECT_EQ(read.code, 0) << read.msg;
    EXPECT_EQ(read.msg, "");
    EXPECT_EQ(info.name, "M");
    EXPECT_EQ(info.version, 2);
    EXPECT_EQ(info.location, "d.db");
    EXPECT_EQ(info.isEncrypted, 0);
    EXPECT_EQ(info.MProjectGUID, "");
    // Texts come back as stored: UTF-8.
    EXPECT_EQ(info.checkCode, "\xE5\xBE\x85\xE7\xA1\xAE\xE5\xAE\x9A\xE5\x8A\xA0\xE5\xAF\x86\xE6\x96\xB9\xE6\xA1\x88");

    IEntityModel quoted = sampleInfo();
    // Combines an apostrophe, which must be escaped for the SQL and come back single, with
    // characters outside ASCII, which come back as UTF-8 bytes.
    quoted.name = "it's 模型";
    quoted.version = 12345;
    quoted.isEncrypted = 1;
    quoted.type = "t";
    quoted.description = "d";
    quoted.MProjectGUID = "g";
    quoted.M_CVQVersion = "v";
    ASSERT_EQ(echoed([&] { return manager_->updateEntityModelInstanceInfo(quoted); }).code, 0);
    ASSERT_EQ(manager_->getEntityModelInstanceInfo(info).code, 0);
    EXPECT_EQ(info.name, "it's \xE6\xA8\xA1\xE5\x9E\x8B");
    EXPECT_EQ(info.version, 12345);
    EXPECT_EQ(info.isEncrypted, 1);
    // Each field holds a different letter, so one comparison also catches values stored in or read
    // from the wrong column.
    EXPECT_EQ(info.type + info.description + info.MProjectGUID + info.M_CVQVersion, "tdgv");
}

TEST_F(InstanceInformationTest, AnOlderTableWithoutTheLastTwoColumnsIsReadButNotRewritten) {
    makeInfoTable(false);
    ASSERT_EQ(run("update T_I_EntityModelInstanceInfo set name = 'old', version = 3, location = 'o.db';").code, 0);
    IEntityModel info;
    // With no column to read from, these two fields must keep the caller's values, while the
    // others are filled from the row.
    info.MProjectGUID = "guid";
    info.M_CVQVersion = "cvq";
    const ResultMsg read = manager_->getEntityModelInstanceInfo(info);
    EXPECT_EQ(read.code, 0) << read.msg;
    EXPECT_EQ(info.name, "old");
    EXPECT_EQ(info.version, 3);
    EXPECT_EQ(info.location, "o.db");
    EXPECT_EQ(info.MProjectGUID, "guid");
    EXPECT_EQ(info.M_CVQVersion, "cvq");

    // Queued on the session before the update, which fails because the table lacks two of the
    // columns it sets. The version read afterwards is 3, neither the queued 4 nor the 2 of
    // sampleInfo, so the queued statement has no effect either.
    session_->addSqlStr("update T_I_EntityModelInstanceInfo set version = 4;");
    const ResultMsg updated = echoed([this] { return manager_->updateEntityModelInstanceInfo(sampleInfo()); });
    EXPECT_NE(updated.code, 0);
    EXPECT_NE(updated.msg.find(" SQL:"), std::string::npos) << updated.msg;
    EXPECT_EQ(run("select name, version from T_I_EntityModelInstanceInfo;").msg, "old;3;");
}

TEST_F(InstanceInformationTest, OnlyTheFirstRowIsRewrittenAndTheLastRowIsRead) {
    makeInfoTable(true);
    // This row gets ID 2. The update leaves it alone, since it addresses ID 1, while the read goes
    // on to it and ends with the name "second".
    ASSERT_EQ(run("insert into T_I_EntityModelInstanceInfo(name, version) values('second', 9);").code, 0);
    ASSERT_EQ(echoed([this] { return manager_->updateEntityModelInstanceInfo(sampleInfo()); }).code, 0);
    EXPECT_EQ(run("select name, version from T_I_EntityModelInstanceInfo order by ID;").msg, "M;2;second;9;");
    IEntityModel info;
    ASSERT_EQ(manager_->getEntityModelInstanceInfo(info).code, 0);
    EXPECT_EQ(info.name, "second");

    // No row with ID 1: nothing changes, and that is no failure.
    ASSERT_EQ(run("delete from T_I_EntityModelInstanceInfo where ID = 1;").code, 0);
    // An UPDATE that matches no row is a success in SQL, so code 0 does not prove that anything
    // was written.
    const ResultMsg updated = echoed([this] { return manager_->updateEntityModelInstanceInfo(sampleInfo()); });
    EXPECT_EQ(updated.code, 0);
    EXPECT_EQ(run("select name from T_I_EntityModelInstanceInfo;").msg, "second;");
}

TEST_F(InstanceInformationTest, WithoutARowOrATableTheRecordStaysUntouched) {
    IEntityModel info;
    info.name = "mine";
    const ResultMsg missing = manager_->getEntityModelInstanceInfo(info);
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.msg.find("no such"), std::string::npos) << missing.msg;
    EXPECT_EQ(info.name, "mine");

    ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(infoTable(), infoColumns(true)); }).code, 0);
    const ResultMsg empty = manager_->getEntityModelInstanceInfo(info);
    // An empty table gives code 0 like a successful read, so a caller can tell the two apart only
    // by the record not having changed.
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(info.name, "mine");
}

TEST_F(InstanceInformationTest, ARowThatCannotBeReadFailsTheReadAndTheCacheLoad) {
    makeInfoTable(true);
    // Enough rows to spread the table over many pages, so that the page in the middle of the file,
    // damaged below, is one the read has to pass.
    mustRun(cvntest::withNumbersUpTo(20000) +
            "insert into T_I_EntityModelInstanceInfo(name, version) select 'row ' || i, i from n;");
    const std::unique_ptr<CVNSession> damaged = openDamagedCopy("inst.db", cvntest::pageCountOf("inst.db") / 2);
    ASSERT_NE(damaged, nullptr);
    // The load is left out at construction, so that its result can be checked in the explicit call
    // below.
    InstanceDataManager manager(damaged.get(), 0);

    IEntityModel info;
    const ResultMsg read = manager.getEntityModelInstanceInfo(info);
    // 11 is SQLITE_CORRUPT, and the message is SQLite's text for it.
    EXPECT_EQ(read.code, 11);
    EXPECT_EQ(read.msg, "database disk image is malformed");
    // The cache cannot learn its model version from a row it did not read.
    const ResultMsg loaded = manager.initialMetaDataCache();
    // The load keeps the code of the failed read but puts its own message in place of SQLite's.
    EXPECT_EQ(loaded.code, 11);
    EXPECT_EQ(loaded.msg, "未找到当前EntityModel的信息");
}

TEST_F(InstanceInformationTest, WithoutASessionNothingHappens) {
    InstanceDataManager orphan(nullptr, 0);
    IEntityModel info;
    info.name = "mine";
    // Both calls run while the list is built, before the loop body. Each reports the missing
    // session by message with code 0, and the record is checked once at the end.
    for (const ResultMsg& r : {orphan.getEntityModelInstanceInfo(info), orphan.updateEntityModelInstanceInfo(info)}) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    EXPECT_EQ(info.name, "mine");
}
