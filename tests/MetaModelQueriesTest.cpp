/*
 * Checks the three reads of model versions, by ID, by version and name, and as a full list,
 * against rows written with plain SQL instead of the manager's own add. That lets the tests store
 * flags, duplicates and types of their own choosing. The single reads overwrite the caller's
 * record for a matching row and leave it alone otherwise, while the list read appends. In both
 * cases code 0 means that the query ran, not that something was found.
 */
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "support/MetaLibraryTest.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

// An insert of a model version row as the library stores it (texts UTF-8).
std::string modelRow(const std::string& name, int version, const std::string& type, int locked = 0,
                     int released = 0) {
    // The conversion comes first and the quotes are doubled afterwards, so the literal matches the
    // stored form: it's becomes it''s in the statement and is stored as it's.
    std::string stored = StringHelper::GBKToUTF8(name);
    StringHelper::string_replace(stored, "'", "''");
    // ID is left out, so SQLite numbers the rows 1, 2, 3 in the order they are inserted, and the
    // tests rely on that. The fixed values 'd', 5 and 'shown' differ from each other, so a field
    // filled from the wrong column shows up.
    return "insert into T_M_EntityModel(Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased,"
           "DisplayName) values('" +
           stored + "'," + StringHelper::int2String(version) + ",'" + type + "','d'," +
           StringHelper::int2String(locked) + ",5," + StringHelper::int2String(released) + ",'shown');";
}

}  // namespace

class MetaModelQueriesTest : public cvntest::MetaLibraryTest {};

TEST_F(MetaModelQueriesTest, ReadsFillEveryFieldFromTheMatchingRow) {
    mustRun(modelRow("abc", 1, "2", 1, 1) + modelRow("it's", 2, "0") + modelRow("模型", 1, "7"));

    MEntityModel byId;
    ResultMsg r = manager_->getEntityModelByID(1, byId);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(byId.ID, 1);
    EXPECT_EQ(byId.Name, "abc");
    EXPECT_EQ(byId.Version, 1);
    EXPECT_EQ(byId.Type, 2);  // the stored text "2"
    EXPECT_EQ(byId.Description, "d");
    EXPECT_EQ(byId.isVersionLocked, 1);
    EXPECT_EQ(byId.isDeleted, 5);
    EXPECT_EQ(byId.isReleased, 1);
    EXPECT_EQ(byId.DisplayName, "shown");

    MEntityModel quoted;
    // The quote must be doubled inside the query as well, or the statement would end early at
    // it's.
    EXPECT_EQ(manager_->getEntityModelByVersion(2, "it's", quoted).code, 0);
    EXPECT_EQ(quoted.ID, 2);
    EXPECT_EQ(quoted.Name, "it's");

    // A caller's name is compared in the form it is stored in; texts read
    // back stay as stored.
    MEntityModel chinese;
    EXPECT_EQ(manager_->getEntityModelByVersion(1, "模型", chinese).code, 0);
    EXPECT_EQ(chinese.ID, 3);
    EXPECT_EQ(chinese.Name, StringHelper::GBKToUTF8("模型"));
    EXPECT_EQ(chinese.Type, 7);
}

TEST_F(MetaModelQueriesTest, NoMatchingRowLeavesTheRecordAsItWas) {
    mustRun(modelRow("abc", 1, "0"));
    struct Case {
        int version;
        std::string name;
    };
    // The name is compared exactly, with its case.
    for (const Case& c : std::vector<Case>{{1, "ABC"}, {2, "abc"}, {1, "abc "}, {1, "x' or '1'='1"}}) {
        // The record starts with an ID that no row has, so an untouched record can be told from
        // one reset to defaults. The last name holds quotes and an OR; it must be compared as
        // plain text and match nothing.
        MEntityModel model;
        model.ID = -4;
        model.Name = "kept";
        const ResultMsg r = manager_->getEntityModelByVersion(c.version, c.name, model);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.msg;
        EXPECT_EQ(model.ID, -4) << c.name;
        EXPECT_EQ(model.Name, "kept");
    }
    // After a miss, a default record still reads ID 0, which is how a caller can tell that no row
    // was found.
    MEntityModel fresh;
    EXPECT_EQ(manager_->getEntityModelByID(99, fresh).code, 0);
    EXPECT_EQ(fresh.ID, 0);
    EXPECT_EQ(fresh.Name, "");
    EXPECT_EQ(fresh.isVersionLocked, 0);
}

TEST_F(MetaModelQueriesTest, DuplicateVersionsFillTheRecordFromTheLastRow) {
    // Both rows match version 1 of abc, and the record is filled by each in turn, so ID 2 and Type
    // 2 remain.
    mustRun(modelRow("abc", 1, "1") + modelRow("abc", 1, "2"));
    MEntityModel model;
    EXPECT_EQ(manager_->getEntityModelByVersion(1, "abc", model).code, 0);
    EXPECT_EQ(model.ID, 2);
    EXPECT_EQ(model.Type, 2);
}

TEST_F(MetaModelQueriesTest, TheListAppendsEveryVersionToWhatTheCallerHolds) {
    mustRun(modelRow("a", 1, "0") + modelRow("b", 1, "0"));
    // One record held plus two reads of two rows each gives five entries. The list is neither
    // cleared nor checked for repeats.
    std::list<MEntityModel> models(1);
    models.front().Name = "caller's";
    EXPECT_EQ(manager_->getEntityModelList(models).code, 0);
    EXPECT_EQ(manager_->getEntityModelList(models).code, 0);
    std::vector<std::string> names;
    for (const MEntityModel& m : models) {
        names.push_back(m.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"caller's", "a", "b", "a", "b"}));
}

TEST_F(MetaModelQueriesTest, BufferedRowsAreNotSeenUntilCommitted) {
    // addSqlStr() just places the insert in the session's buffer. The reads query the database
    // directly and do not run what is waiting, so the row appears after commit().
    session_->addSqlStr(modelRow("abc", 1, "0"));
    MEntityModel model;
    std::list<MEntityModel> models;
    EXPECT_EQ(manager_->getEntityModelByVersion(1, "abc", model).code, 0);
    EXPECT_EQ(manager_->getEntityModelList(models).code, 0);
    EXPECT_EQ(model.ID, 0);
    EXPECT_TRUE(models.empty());
    ASSERT_EQ(commit().code, 0);
    EXPECT_EQ(manager_->getEntityModelByID(1, model).code, 0);
    EXPECT_EQ(model.ID, 1);
}

TEST_F(MetaModelQueriesTest, AFailedQueryPassesItsResultOn) {
    // Dropping the table makes all three queries fail, and the failure message must name the
    // table.
    mustRun("drop table T_M_EntityModel;");
    MEntityModel model;
    std::list<MEntityModel> models;
    const std::vector<ResultMsg> results = {manager_->getEntityModelByID(1, model),
                                            manager_->getEntityModelByVersion(1, "a", model),
                                            manager_->getEntityModelList(models)};
    for (const ResultMsg& r : results) {
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.msg.find("T_M_EntityModel"), std::string::npos) << r.msg;
    }
    // Neither output was touched by the failed queries.
    EXPECT_EQ(model.ID, 0);
    EXPECT_TRUE(models.empty());
}

TEST_F(MetaModelQueriesTest, WithoutASessionNothingIsRead) {
    MetaDataManager orphan(nullptr);
    MEntityModel model;
    // A value other than the default shows that the record was not reset either.
    model.ID = 3;
    std::list<MEntityModel> models;
    const std::vector<ResultMsg> results = {orphan.getEntityModelByID(1, model),
                                            orphan.getEntityModelByVersion(1, "a", model),
                                            orphan.getEntityModelList(models)};
    for (const ResultMsg& r : results) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    EXPECT_EQ(model.ID, 3);
    EXPECT_TRUE(models.empty());
}
