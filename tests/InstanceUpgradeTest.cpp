#include "service/InstanceDataManager.h"

#include "service/CVNSession.h"
#include "support/InstanceDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace CorvaneSpace;

// Model M: version 1 has Person (Person_1: Name_1 text) and Old (Old_1:
// Memo_1 text); version 2 keeps Person, drops Old, adds Age (Age_2) to
// Person and a new table Orders (Orders_2: Total_2 real, Pic_2 kind 5). The
// instance database starts at version 1 with one Person and one Old row.
class InstanceUpgradeTest : public cvntest::InstanceDatabaseTest {
protected:
    void SetUp() override {
        InstanceDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        v1_ = rows().addLockedModel("M", 1);
        v2_ = rows().addLockedModel("M", 2);
        person_ = rows().addTable(v1_, "Person", "Person_1", 1);
        rows().addColumn(person_, "Name", "Name_1", 2, 1);
        const int old = rows().addTable(v1_, "Old", "Old_1", 1);
        rows().addColumn(old, "Memo", "Memo_1", 2, 1, 2);
        rows().linkTable(v2_, person_);
        rows().addColumn(person_, "Age", "Age_2", 1, 2);
        const int orders = rows().addTable(v2_, "Orders", "Orders_2", 2);
        rows().addColumn(orders, "Total", "Total_2", 3, 2);
        rows().addColumn(orders, "Pic", "Pic_2", 5, 2);

        instSession_.reset(createInstance("M", 1, "inst.db"));
        ASSERT_NE(instSession_, nullptr);
        ASSERT_EQ(runInInstance("insert into Person_1(Name_1) values('a');insert into Old_1(Memo_1) values('m');").code,
                  0);
        instManager_ = std::make_unique<InstanceDataManager>(instSession_.get(), 1);
    }

    void TearDown() override {
        instManager_.reset();
        InstanceDatabaseTest::TearDown();
    }

    ResultMsg upgrade(int target) {
        return echoed([&] { return instManager_->upgradeVersion(target); });
    }

    // "name:sql;" of every table of the instance database, by name.
    std::string schema() { return cvntest::schemaOf(instSession_.get()); }

    std::string storedVersion() { return runInInstance("select version from T_I_EntityModelInstanceInfo;").msg; }

    int v1_ = 0;
    int v2_ = 0;
    int person_ = 0;
    std::unique_ptr<InstanceDataManager> instManager_;
};

TEST_F(InstanceUpgradeTest, AddsWhatTheTargetAddsAndKeepsEverythingElse) {
    const ResultMsg r = upgrade(2);
    ASSERT_EQ(r.code, 0) << r.msg;
    // One table creation carrying both columns (kind 5 as read: no declared
    // type), one column addition, then the version update.
    // The columns come in the order the metadata library returns them.
    const std::string creation = "CREATE TABLE Orders_2( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, ";
    const std::string rest = "\nalter table Person_1 add column Age_2 integer(3);\n"
                             "UPDATE  T_I_EntityModelInstanceInfo  SET version=2  where ID=1;\n";
    EXPECT_TRUE(echo_ == creation + "Total_2 real(256,3),  Pic_2);" + rest ||
                echo_ == creation + "Pic_2,  Total_2 real(256,3));" + rest)
        << echo_;

    EXPECT_EQ(storedVersion(), "2;");
    EXPECT_EQ(runInInstance("select ID, Name_1, Age_2 from Person_1;").msg, "1;a;;");
    EXPECT_EQ(runInInstance("select Memo_1 from Old_1;").msg, "m;");  // no longer in the model, still here
    MTable cached;
    instManager_->getMTableCacheByInnerName("Orders_2", cached);
    EXPECT_GT(cached.ID, 0);

    const ResultMsg again = upgrade(2);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.msg, "目标版本号低于或等于当前版本，不必升级");
    EXPECT_EQ(echo_, "");
}

TEST_F(InstanceUpgradeTest, ReAddedDefinitionsAreCreatedBesideTheOldOnes) {
    // Version 3 keeps Person_1 and re-adds, under the names Person and Name
    // with a later addVersion, a table Person_3 and a column Name_3 of
    // Person_1.
    const int v3 = rows().addLockedModel("M", 3);
    rows().linkTable(v3, person_);
    rows().addColumn(person_, "Name", "Name_3", 2, 3);
    const int again = rows().addTable(v3, "Person", "Person_3", 3);
    rows().addColumn(again, "Name", "PName_3", 2, 3);

    const ResultMsg r = upgrade(3);
    ASSERT_EQ(r.code, 0) << r.msg;
    EXPECT_NE(echo_.find("CREATE TABLE Person_3( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, PName_3 "
                         "varchar(256));\n"),
              std::string::npos)
        << echo_;
    EXPECT_NE(echo_.find("alter table Person_1 add column Name_3 varchar(256);\n"), std::string::npos) << echo_;
    EXPECT_EQ(echo_.find("add column Name_1"), std::string::npos) << echo_;
    EXPECT_EQ(runInInstance("select ID, Name_1, Name_3 from Person_1;").msg, "1;a;;");
    EXPECT_EQ(storedVersion(), "3;");
}

TEST_F(InstanceUpgradeTest, ATargetTheLibraryLacksIsRefusedAndChangesNothing) {
    const std::string before = schema();
    const ResultMsg r = upgrade(7);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "元数据库中没有目标版本的数据模型，不能升级！模型名称：M 版本号：7");
    EXPECT_EQ(echo_, "");  // nothing committed
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(storedVersion(), "1;");
    MTable cached;
    instManager_->getMTableCacheByInnerName("Person_1", cached);
    EXPECT_EQ(cached.ID, person_);

    // Once the version exists, the upgrade to it goes through.
    const int v7 = rows().addLockedModel("M", 7);
    rows().linkTable(v7, person_);
    const ResultMsg later = upgrade(7);
    EXPECT_EQ(later.code, 0) << later.msg;
    EXPECT_EQ(storedVersion(), "7;");
}

TEST_F(InstanceUpgradeTest, MetadataContradictingTheCacheStopsBeforeAnythingIsCreated) {
    // Version 3 holds a Person whose addVersion lies before the cached one.
    const int v3 = rows().addLockedModel("M", 3);
    const int early = rows().addTable(v3, "Person", "Person_0", 0);
    (void)early;
    // Version 4 holds a column whose table is in no version.
    const int v4 = rows().addLockedModel("M", 4);
    rows().linkTable(v4, person_);
    rows().linkTable(v4, 999);
    rows().addColumn(999, "Lost", "Lost_4", 2, 4);
    const std::string before = schema();

    struct Case {
        int target;
        std::string message;
    };
    const Case cases[] = {
        {3, "元数据出错，出现低版本元数据添加版本却高于高版本的情况！"},
        {4, "元数据出错，出现未找到的表名称！"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = upgrade(c.target);
        EXPECT_EQ(r.code, 1) << c.target;
        EXPECT_EQ(r.msg, c.message) << c.target;
        EXPECT_EQ(echo_, "") << c.target;
    }
    EXPECT_EQ(schema(), before);
    EXPECT_EQ(storedVersion(), "1;");
}

TEST_F(InstanceUpgradeTest, AFailedAdditionRollsBackTheWholeUpgrade) {
    // Version 3: Orders as in version 2, and Person under another inner name
    // (same Name and addVersion, so counted as present): its column goes to
    // a table the database does not have.
    const int v3 = rows().addLockedModel("M", 3);
    const int renamed = rows().addTable(v3, "Person", "PersonX", 1);
    rows().addColumn(renamed, "Name", "Name_1", 2, 1);
    const int orders = rows().addTable(v3, "Orders", "Orders_3", 3);
    rows().addColumn(orders, "Total", "Total_3", 3, 3);
    const std::string before = schema();

    instSession_->addSqlStr("insert into Person_1(Name_1) values('pending');");  // left by the caller
    const ResultMsg r = upgrade(3);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.msg.find("alter table PersonX add column Name_1"), std::string::npos) << r.msg;
    EXPECT_EQ(r.msg.find("Rollback error"), std::string::npos) << r.msg;

    EXPECT_EQ(schema(), before);  // Orders_3 is gone again
    EXPECT_EQ(storedVersion(), "1;");
    EXPECT_EQ(runInInstance("select count(*) from Person_1;").msg, "1;");
    MTable cached;
    instManager_->getMTableCacheByInnerName("Person_1", cached);
    EXPECT_EQ(cached.ID, person_);  // the cache still holds version 1

    // Nothing of the failed attempt stands in the way of a good upgrade.
    EXPECT_EQ(upgrade(2).code, 0);
    EXPECT_EQ(storedVersion(), "2;");
}

TEST_F(InstanceUpgradeTest, NeedsASessionWithItsService) {
    InstanceDataManager withoutSession(nullptr, 0);
    const ResultMsg none = withoutSession.upgradeVersion(2);
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.msg, "_pSession = NULL !");

    rows_.reset();
    delete session_;
    session_ = nullptr;
    service_.reset();
    const ResultMsg orphan = upgrade(2);
    EXPECT_EQ(orphan.code, 1);
    EXPECT_FALSE(orphan.msg.empty());
    EXPECT_EQ(storedVersion(), "1;");
}
