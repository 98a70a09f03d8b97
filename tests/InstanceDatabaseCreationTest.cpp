/*
 * Drives the creation of an instance database from model definitions held in a metadata library.
 * The fixture stores the definitions through the metadata session, create() asks the manager for a
 * new file while capturing its echo, and schemaOf() reopens that file in a second session, so the
 * checks look at what reached the database rather than at what the manager reports. The
 * definitions must be in place before a creation starts. Besides the successful run, the tests
 * stop a creation at different points and check that the file holds no tables and that the
 * caller's session pointer keeps its value.
 */
#include "service/InstanceDataManager.h"

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "support/InstanceDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

// The values are picked to show how they travel: the apostrophe in the description has to arrive
// doubled in the insert, and the check code "ignored" must give way to the fixed text the manager
// writes.
IEntityModel describeModel(const std::string& name, int version, const std::string& location) {
    IEntityModel info;
    info.name = name;
    info.version = version;
    info.location = location;
    info.type = "t";
    info.description = "it's";
    info.isEncrypted = 1;
    info.checkCode = "ignored";
    info.MProjectGUID = "G";
    info.M_CVQVersion = "Q";
    return info;
}

}  // namespace

// Model M version 2 with Person (Person_2: Name_2 text, Pic_2 kind 5, Raw_2
// kind -1) and Orders (Orders_2: Total_2 real); a further column names a
// table of no version.
class InstanceDatabaseCreationTest : public cvntest::InstanceDatabaseTest {
protected:
    void SetUp() override {
        InstanceDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before rows() is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        model_ = rows().addLockedModel("M", 2);
        person_ = rows().addTable(model_, "Person", "Person_2", 2);
        rows().addColumn(person_, "Name", "Name_2", 2, 2);
        rows().addColumn(person_, "Pic", "Pic_2", 5, 2);
        rows().addColumn(person_, "Raw", "Raw_2", -1, 2);
        const int orders = rows().addTable(model_, "Orders", "Orders_2", 2);
        rows().addColumn(orders, "Total", "Total_2", 3, 2);
        rows().addColumn(999, "Stray", "Stray_2", 2, 2);
        // Links the model to table id 999 as well, so the stray column is within reach of the
        // model's links and is still left out.
        rows().linkTable(model_, 999);
        creator_ = std::make_unique<InstanceDataManager>(session_, 0);
    }

    void TearDown() override {
        // The manager was built on session_, so it goes before the base class tears down what it
        // holds.
        creator_.reset();
        InstanceDatabaseTest::TearDown();
    }

    // Creates with the echo captured into echo_.
    ResultMsg create(const IEntityModel& info, CVNSession*& session, int keepSession) {
        return echoed([&] { return creator_->createEntityModelInstance_Create(info, session, keepSession); });
    }

    // The schema of a database file: "name:sql;" per table, by name.
    std::string schemaOf(const std::string& path) {
        // The file is read through a session of its own, which this function owns and closes on
        // return. A database without tables gives an empty string, the value the failure cases
        // compare with.
        CVNSession* made = nullptr;
        EXPECT_EQ(service_->createSession(path, made).code, 0);
        std::unique_ptr<CVNSession> session(made);
        return cvntest::schemaOf(session.get());
    }

    // Row ids from the metadata library, set in SetUp. Tests use model_ to add further links and
    // person_ to recognise the Person definition in a cache.
    int model_ = 0;
    int person_ = 0;
    std::unique_ptr<InstanceDataManager> creator_;
};

TEST_F(InstanceDatabaseCreationTest, MakesEveryTableAndTheInformationRowLast) {
    CVNSession* session = nullptr;
    const ResultMsg r = create(describeModel("M", 2, "inst.db"), session, 1);
    ASSERT_EQ(r.code, 0) << r.msg;
    // The message is the result of the select that follows the insert: the information row is the
    // first in its table, so last_insert_rowid() gives 1 and the text is "1;".
    EXPECT_EQ(r.msg, "1;");
    ASSERT_NE(session, nullptr);
    // A session handed out with keepSession 1 belongs to the caller, so it is wrapped at once and
    // closed even if a later check fails.
    std::unique_ptr<CVNSession> kept(session);
    EXPECT_NE(echo_.find("insert into T_I_EntityModelInstanceInfo(name,version,checkCode,type,description,"
                         "location,isEncrypted,MProjectGUID,M_CVQVersion) values('M',2,'" +
                         StringHelper::GBKToUTF8("待确定加密方案") +
                         "','t','it''s','inst.db',1,'G','Q');select distinct last_insert_rowid() as rowid from "
                         "T_I_EntityModelInstanceInfo;"),
              std::string::npos)
        << echo_;

    // Kind 5 is stored as a blob, kind -1 has no declared type; the stray
    // column is created nowhere.
    EXPECT_EQ(schemaOf("inst.db"),
              "Orders_2;CREATE TABLE Orders_2( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Total_2 "
              "real(256,3));"
              "Person_2;CREATE TABLE Person_2( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name_2 "
              "varchar(256),  Pic_2  BLOB ,  Raw_2);"
              "T_I_EntityModelInstanceInfo;CREATE TABLE T_I_EntityModelInstanceInfo( ID INTEGER NOT NULL PRIMARY "
              "KEY AUTOINCREMENT, name varchar(256),  version integer(3),  checkCode varchar(256),  type "
              "varchar(256),  description varchar(256),  isEncrypted  integer(3),  location  varchar(256),  "
              "MProjectGUID  varchar(256),  M_CVQVersion  varchar(256));");

    // The kept session is open on the new file, and a manager on it finds
    // its model version in the service's metadata library.
    InstanceDataManager onNew(kept.get(), 1);
    // Reading through the kept session shows that the row is visible there, with the replaced
    // check code and the location exactly as it was passed in.
    IEntityModel readBack;
    EXPECT_EQ(onNew.getEntityModelInstanceInfo(readBack).code, 0);
    EXPECT_EQ(readBack.checkCode, StringHelper::GBKToUTF8("待确定加密方案"));
    EXPECT_EQ(readBack.location, "inst.db");
    EXPECT_EQ(readBack.version, 2);
    MTable cached;
    onNew.getMTableCacheByInnerName("Person_2", cached);
    EXPECT_EQ(cached.ID, person_);
}

TEST_F(InstanceDatabaseCreationTest, WithoutKeepSessionTheNewSessionIsClosed) {
    // Of the values tried in these tests, 1 hands the session out; 0 and 2 both create the file
    // and leave the out argument alone, so the flag is not a plain zero/non-zero switch.
    for (const int keep : {0, 2}) {
        const std::string path = "inst" + std::to_string(keep) + ".db";
        CVNSession* session = session_;  // any value the caller had stays
        const ResultMsg r = create(describeModel("M", 2, path), session, keep);
        EXPECT_EQ(r.code, 0) << r.msg;
        EXPECT_EQ(r.msg, "1;");
        EXPECT_EQ(session, session_);
        EXPECT_NE(schemaOf(path).find("Person_2;"), std::string::npos);
    }
}

TEST_F(InstanceDatabaseCreationTest, AStoppedCreationLeavesNoTableOfItsOwn) {
    // A table that the read lists twice (linked twice, owned by another
    // version) fails at its second creation.
    const int other = rows().addLockedModel("M", 1);
    // The table belongs to M version 1 but is linked to version 2 below, which is what brings it
    // into the list of tables to create.
    const int twice = rows().addTable(other, "Twice", "Twice_1", 1);
    rows().linkTable(model_, twice);
    rows().linkTable(model_, twice);

    // A locked model with no tables, for the case where the model is found but there is nothing to
    // create.
    const int bare = rows().addLockedModel("Bare", 1);
    (void)bare;

    // One creation that must stop early, with the code and message it has to give.
    struct Case {
        IEntityModel info;
        int code;
        std::string message;  // the message, or a part of it
    };
    // The code alone does not tell whether a database was made: the model without tables stops
    // with code 0, and only the message says why. In the last case the first Twice_1 has been
    // created when the second fails, so the empty schema shows that finished work is undone too.
    const Case cases[] = {
        {describeModel("Nobody", 1, "a.db"), 1, "没有查找到 MEntityModel 元数据"},
        {describeModel("Bare", 1, "b.db"), 0, "没有查找到 Table 元数据"},
        {describeModel("M", 2, "c.db"), 1, "Twice_1"},
    };
    for (const Case& c : cases) {
        CVNSession* session = session_;  // any value the caller had stays
        const ResultMsg r = create(c.info, session, 1);
        EXPECT_EQ(r.code, c.code) << c.info.location << ": " << r.msg;
        EXPECT_NE(r.msg.find(c.message), std::string::npos) << c.info.location << ": " << r.msg;
        EXPECT_EQ(session, session_);
        EXPECT_EQ(schemaOf(c.info.location), "") << c.info.location;
    }

    // A file that cannot be opened: the service's answer, nothing made.
    CVNSession* session = session_;
    // SQLite does not create directories, so a path below one that does not exist cannot be
    // opened. The empty echo checked below shows that no statement was printed.
    const ResultMsg unopened = create(describeModel("M", 2, "missing/d.db"), session, 1);
    EXPECT_NE(unopened.code, 0);
    EXPECT_EQ(unopened.msg, " pConnProvider1->createConnection() 失败");
    EXPECT_EQ(session, session_);
    EXPECT_EQ(echo_, "");
}

TEST_F(InstanceDatabaseCreationTest, DefinitionsThatCannotBeReadStopTheCreation) {
    struct Case {
        std::string breakIt;  // makes one read of the definitions fail; undone with restore
        std::string restore;
        std::string msg;
    };
    // Each entry hides one column from one read: the column, table and model definitions in turn.
    // The message must be the database's own, passed on unchanged.
    const std::vector<Case> cases = {
        {"alter table T_M_NormalColumn rename column isIndex to Other;",
         "alter table T_M_NormalColumn rename column Other to isIndex;", "no such column: A.isIndex"},
        {"alter table T_M_EntityTable rename column countType to Other;",
         "alter table T_M_EntityTable rename column Other to countType;", "no such column: countType"},
        {"alter table T_M_EntityModel rename column Description to Other;",
         "alter table T_M_EntityModel rename column Other to Description;", "no such column: Description"},
    };
    int made = 0;
    for (const Case& c : cases) {
        mustRun(c.breakIt);
        // A new file for each case, inst1.db to inst3.db, so leftovers of one creation could not
        // be taken for those of the next.
        const std::string path = "inst" + std::to_string(++made) + ".db";
        CVNSession* session = session_;  // any value the caller had stays
        const ResultMsg r = create(describeModel("M", 2, path), session, 1);
        EXPECT_EQ(r.code, 1) << path;
        EXPECT_EQ(r.msg, c.msg);
        EXPECT_EQ(session, session_);
        EXPECT_EQ(schemaOf(path), "") << "no table, no information row";
        // Has to run before the next round, or two reads would be broken at once and the expected
        // message would no longer be certain.
        mustRun(c.restore);
    }
}

TEST_F(InstanceDatabaseCreationTest, AnExistingInstanceDatabaseIsLeftAsItWas) {
    CVNSession* session = nullptr;
    ASSERT_EQ(create(describeModel("M", 2, "inst.db"), session, 0).code, 0);
    const std::string before = schemaOf("inst.db");

    // The information table is already there, so creating it again fails and its name appears in
    // the message. Even with keepSession 1 the pointer stays null, because the creation did not
    // succeed.
    const ResultMsg again = create(describeModel("M", 2, "inst.db"), session, 1);
    EXPECT_NE(again.code, 0);
    EXPECT_NE(again.msg.find("T_I_EntityModelInstanceInfo"), std::string::npos) << again.msg;
    EXPECT_EQ(session, nullptr);
    EXPECT_EQ(schemaOf("inst.db"), before);
    CVNSession* made = nullptr;
    ASSERT_EQ(service_->createSession("inst.db", made).code, 0);
    std::unique_ptr<CVNSession> check(made);
    // The schema comparison cannot see rows, so the count shows separately that no second
    // information row was added.
    EXPECT_EQ(cvntest::commitQuietly(check.get(), "select count(*) from T_I_EntityModelInstanceInfo;").msg, "1;");
}

TEST_F(InstanceDatabaseCreationTest, NeedsASessionWithItsService) {
    CVNSession* session = nullptr;
    InstanceDataManager withoutSession(nullptr, 0);
    const ResultMsg none = withoutSession.createEntityModelInstance_Create(describeModel("M", 2, "x.db"), session, 1);
    // A missing session is reported by the message only; the code is 0, the same as for success.
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.msg, "_pSession = NULL !");

    rows_.reset();
    // creator_ still holds session_, so this call gets past the check for a null session and fails
    // later, with code 1 instead of 0.
    service_.reset();  // the metadata session stays open, without its service
    const ResultMsg orphan = create(describeModel("M", 2, "y.db"), session, 1);
    EXPECT_EQ(orphan.code, 1);
    EXPECT_FALSE(orphan.msg.empty());
    EXPECT_EQ(session, nullptr);
}
