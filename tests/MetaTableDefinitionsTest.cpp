#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "support/LibraryWriter.h"
#include "support/MetaLibraryTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <list>
#include <ostream>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

// The values are given by position, so this text must follow the column order of T_M_EntityTable.
// tableRow(7, "Orders", 3, 1) yields values(7,'Orders',3,'d',3,1,2,4,'shown','Orders_in',6). The
// name is pasted in unescaped and must hold no single quote.
std::string tableRow(int id, const std::string& name, int owner, int isDeleted = 0) {
    return "insert into T_M_EntityTable values(" + StringHelper::int2String(id) + ",'" + name + "',3,'d'," +
           StringHelper::int2String(owner) + "," + StringHelper::int2String(isDeleted) + ",2,4,'shown','" + name +
           "_in',6);";
}

// Leaves the row's own ID to the database, which lets a test insert the same pair twice to get a
// duplicate link.
std::string linkRow(int model, int table) {
    return "insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(" +
           StringHelper::int2String(model) + "," + StringHelper::int2String(table) + ");";
}

// Columns not named here keep their database defaults; tests that need a locked or released
// version set that with an update afterwards.
std::string modelRow(int id) {
    return "insert into T_M_EntityModel(ID,Name,Version,Type) values(" + StringHelper::int2String(id) +
           ",'m',1,'0');";
}

// Reduces an MTable to what the list tests compare. An owner of -1 is what a fresh MTable holds,
// so it marks an entry whose owner was not read from the database.
struct Listed {
    int id;
    int owner;
    bool operator==(const Listed& o) const { return id == o.id && owner == o.owner; }
};

// GoogleTest prints values with this operator when a comparison of Listed vectors fails; it has to
// stay in the namespace of Listed to be found.
std::ostream& operator<<(std::ostream& out, const Listed& l) { return out << "{" << l.id << "," << l.owner << "}"; }

// Keeps the order of the list, since some tests check positions.
std::vector<Listed> listed(const std::list<MTable>& tables) {
    std::vector<Listed> out;
    for (const MTable& t : tables) {
        out.push_back({t.ID, t.T_M_EntityModelID});
    }
    return out;
}

}  // namespace

class MetaTableDefinitionsTest : public cvntest::MetaLibraryTest {};

TEST_F(MetaTableDefinitionsTest, GetMTableByIdFillsEveryField) {
    mustRun(tableRow(7, "Orders", 3, 1));
    MTable table;
    const ResultMsg r = manager_->getMTableById(7, table);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(table.ID, 7);
    EXPECT_EQ(table.Name, "Orders");
    EXPECT_EQ(table.Version, 3);
    EXPECT_EQ(table.Description, "d");
    EXPECT_EQ(table.T_M_EntityModelID, 3);
    EXPECT_EQ(table.isDeleted, 1);
    EXPECT_EQ(table.addVersion, 2);
    EXPECT_EQ(table.delVersion, 4);
    EXPECT_EQ(table.DisplayName, "shown");
    EXPECT_EQ(table.innerName, "Orders_in");
    EXPECT_EQ(table.countType, 6);

    // A missing row is no error: the code is 0, and only the ID, set to 0, tells the caller that
    // nothing was found. The other fields keep their old content.
    MTable untouched;
    untouched.Name = "kept";
    EXPECT_EQ(manager_->getMTableById(8, untouched).code, 0);
    EXPECT_EQ(untouched.ID, 0);
    EXPECT_EQ(untouched.Name, "kept");
}

TEST_F(MetaTableDefinitionsTest, ModelTablesListOwnedOnesFirstAndLinkedOnesNotOwned) {
    mustRun(modelRow(3) + modelRow(5));
    // 1: owned by 3 and linked to it; 2: owned by 3, deleted, linked to it;
    // 3: owned by 5, linked to 3 twice; 4: owned by 3, not linked;
    // 5: owned by 3 with a deletion mark, not linked.
    mustRun(tableRow(1, "a", 3) + tableRow(2, "b", 3, 1) + tableRow(3, "c", 5) + tableRow(4, "d", 3) +
            tableRow(5, "e", 3, 2) + linkRow(3, 3) + linkRow(3, 1) + linkRow(3, 2) + linkRow(3, 3) + linkRow(5, 4));

    // An entry placed in the list beforehand shows that results are appended and the list is not
    // cleared.
    std::list<MTable> tables(1);
    tables.front().ID = 99;
    const ResultMsg r = manager_->getMTableListByEntityModelId(3, tables);
    EXPECT_EQ(r.code, 0);
    std::vector<Listed> got = listed(tables);
    // Six entries are the one already there, tables 1 and 4 as owned, and 2, 3 and 3 as linked.
    // Table 1 is both owned and linked but comes once. Table 2 is deleted and so missing from the
    // owned part, yet its link brings it back; table 5 has no link and is absent.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], (Listed{99, -1}));
    // Owned ones in the order the database gives them.
    EXPECT_EQ((std::vector<Listed>(got.begin() + 1, got.begin() + 3)), (std::vector<Listed>{{1, 3}, {4, 3}}));
    // Linked ones: no owner read; the doubly linked table twice.
    std::vector<Listed> linked(got.begin() + 3, got.end());
    // The order of the linked part is not part of the contract tested here, so it is sorted first.
    // The two entries that tie on ID 3 are equal, so the sorted result is unambiguous.
    std::sort(linked.begin(), linked.end(), [](const Listed& a, const Listed& b) { return a.id < b.id; });
    EXPECT_EQ(linked, (std::vector<Listed>{{2, -1}, {3, -1}, {3, -1}}));

    // Index 3 is the first linked entry. Which table that is depends on the database, so its inner
    // name is compared with its own name instead of a fixed text.
    const MTable& fromLink = *std::next(tables.begin(), 3);
    EXPECT_FALSE(fromLink.Name.empty());
    EXPECT_EQ(fromLink.innerName, fromLink.Name + "_in");
    EXPECT_EQ(fromLink.countType, 6);
    EXPECT_EQ(fromLink.delVersion, 4);
}

TEST_F(MetaTableDefinitionsTest, LinkedModelIdsSkipModelsThatAreGone) {
    // Table 1 is linked to 3, 5 and 9, but 9 has no row in T_M_EntityModel and must drop out. The
    // link from 3 to table 2 must not add a second 3.
    mustRun(modelRow(3) + modelRow(5) + tableRow(1, "a", 3) + linkRow(3, 1) + linkRow(5, 1) + linkRow(9, 1) +
            linkRow(3, 2));
    // The 42 must survive, since IDs are appended to what the list already holds.
    std::list<int> ids{42};
    EXPECT_EQ(manager_->getEntityModelIDListTableLinked(1, ids).code, 0);
    ids.sort();
    EXPECT_EQ(ids, (std::list<int>{3, 5, 42}));
    // A table without links gives success and an empty list, not an error.
    std::list<int> none;
    EXPECT_EQ(manager_->getEntityModelIDListTableLinked(7, none).code, 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(MetaTableDefinitionsTest, FailedReadsPassTheirResultOn) {
    // With the link table gone, the owned query still succeeds and the linked one fails.
    mustRun("drop table T_M_R_ModelTable;" + tableRow(1, "a", 3));
    std::list<MTable> tables;
    const ResultMsg listedResult = manager_->getMTableListByEntityModelId(3, tables);
    EXPECT_NE(listedResult.code, 0);  // the linked query's failure
    // The owned rows read before the failure stay in the list, so a filled list does not mean a
    // complete one; the caller has to look at the code.
    EXPECT_EQ(listed(tables), (std::vector<Listed>{{1, 3}}));
    std::list<int> ids;
    EXPECT_NE(manager_->getEntityModelIDListTableLinked(1, ids).code, 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(MetaTableDefinitionsTest, AFailedOwnedReadIsNotHiddenByTheLinkedRead) {
    // The owned query names the owner column, the linked one does not.
    mustRun(tableRow(1, "a", 3) + linkRow(3, 1) +
            "alter table T_M_EntityTable rename column T_M_EntityModelID to Owner;");
    std::list<MTable> tables;
    const ResultMsg r = manager_->getMTableListByEntityModelId(3, tables);
    EXPECT_EQ(r.code, 1);
    // The message must name the renamed column, which proves that it comes from the owned query
    // and was not replaced by the linked query's success.
    EXPECT_NE(r.msg.find("T_M_EntityModelID"), std::string::npos) << r.msg;
}

// Without a session the code is still 0, so only the message tells this case from a successful
// read. The output arguments keep what they held.
TEST_F(MetaTableDefinitionsTest, ReadsWithoutASessionTouchNothing) {
    MetaDataManager orphan(nullptr);
    MTable table;
    table.ID = 5;
    std::list<MTable> tables;
    std::list<int> ids;
    for (const ResultMsg& r : {orphan.getMTableById(1, table), orphan.getMTableListByEntityModelId(1, tables),
                               orphan.getEntityModelIDListTableLinked(1, ids)}) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    EXPECT_EQ(table.ID, 5);
    EXPECT_TRUE(tables.empty());
    EXPECT_TRUE(ids.empty());
}

namespace {

// Leaves ID at 0, which addMTable takes as a new definition, and leaves addVersion unset so that
// the default from the version applies.
MTable definition(const std::string& name, int version, int owner) {
    MTable table;
    table.Name = name;
    table.Version = version;
    table.T_M_EntityModelID = owner;
    table.Description = "d";
    table.DisplayName = "shown";
    return table;
}

}  // namespace

TEST_F(MetaTableDefinitionsTest, AddMTableInsertsANewDefinitionAndLinksItToItsOwner) {
    MTable table = definition("Orders", 3, 2);
    table.innerName = "  orders_in  ";
    table.countType = 4;
    const ResultMsg r = echoed([&] { return manager_->addMTable(table); });
    EXPECT_EQ(r.code, 0) << r.msg;
    // On success the message carries the ID of the definition followed by a semicolon, which is
    // how the caller learns it.
    EXPECT_EQ(r.msg, "1;");
    EXPECT_EQ(table.ID, 0);  // the caller's record is not changed
    // The NULL lets SQLite assign the ID, and the link insert then uses that ID, here 1, with
    // owner 2. The unset addVersion became the version, 3, and the inner name lost its outer
    // blanks. No model row with ID 2 exists, so the owner is not checked.
    EXPECT_EQ(echo_,
              "insert into T_M_EntityTable(ID,Name,Version,Description,T_M_EntityModelID,isDeleted,addVersion,"
              "delVersion,DisplayName,innerName,countType) values(NULL,'Orders',3,'d',2,0,3,0,'shown','orders_in',4);"
              "select distinct last_insert_rowid() as rowid from T_M_EntityTable;\n"
              "insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(2,1);"
              "select distinct last_insert_rowid() as rowid from T_M_R_ModelTable;\n");
    EXPECT_EQ(select("select T_M_EntityModelID, T_M_EntityTableID from T_M_R_ModelTable;"), "2;1;");

    // An ID that names no row is not used.
    MTable unknownId = definition("Items", 3, 2);
    // Since no row 40 exists, the definition is inserted and gets the next ID, 2, instead of 40.
    unknownId.ID = 40;
    EXPECT_EQ(echoed([&] { return manager_->addMTable(unknownId); }).msg, "2;");
    EXPECT_EQ(select("select ID from T_M_EntityTable;"), "1;2;");
}

TEST_F(MetaTableDefinitionsTest, AddMTableDefaultsAddVersionAndInnerNameOnInsert) {
    struct Case {
        int addVersion;
        std::string innerName;
        std::string storedAddVersion;
        std::string storedInnerName;
    };
    // An addVersion of 0 or less is replaced by the version, 4. An inner name that is blank after
    // trimming becomes the name with "_4" added, while blanks inside a name, as in "x y", stay.
    // The last case expects the text to be stored in its GBKToUTF8 form.
    const std::vector<Case> cases = {
        {0, "", "4", "Orders_4"},
        {-3, "   ", "4", "Orders_4"},
        {2, " x y ", "2", "x y"},
        {1, "中文", "1", StringHelper::GBKToUTF8("中文")},
    };
    for (const Case& c : cases) {
        MTable table = definition("Orders", 4, 1);
        table.addVersion = c.addVersion;
        table.innerName = c.innerName;
        const ResultMsg r = echoed([&] { return manager_->addMTable(table); });
        ASSERT_EQ(r.code, 0) << r.msg;
        // Cuts the ID out of a message such as "3;". One character is enough because the rows of
        // earlier cases stay and the four cases get IDs 1 to 4; from ten cases on this would read
        // the wrong row.
        EXPECT_EQ(select("select addVersion, innerName from T_M_EntityTable where ID = " + r.msg.substr(0, 1) + ";"),
                  c.storedAddVersion + ";" + c.storedInnerName + ";");
    }
}

TEST_F(MetaTableDefinitionsTest, AddMTableOfAnExistingDefinitionUpdatesItAndLinksItOnce) {
    ASSERT_EQ(echoed([&] { return manager_->addMTable(definition("Orders", 1, 3)); }).msg, "1;");

    // Carries the ID of the stored row, which makes addMTable update instead of insert.
    MTable again = definition("Orders2", 2, 3);
    again.ID = 1;
    again.innerName = "";  // an update stores the inner name as given
    const ResultMsg same = echoed([&] { return manager_->addMTable(again); });
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.msg, "1;");
    // The statement does not set T_M_EntityModelID, so an update cannot move a definition to
    // another owner. addVersion is still defaulted to the version, 2, but the empty inner name is
    // not replaced as it is on insert. No link insert follows, because the link from 3 to 1
    // already exists.
    EXPECT_EQ(echo_,
              "UPDATE  T_M_EntityTable  SET Name='Orders2',Version=2,Description='d',IsDeleted=0,addVersion=2,"
              "delVersion=0,DisplayName='shown',innerName='',countType=0  where id = 1;\n");
    EXPECT_EQ(select("select count(*) from T_M_R_ModelTable;"), "1;");

    // Another model version: the stored owner stays, a link is added.
    again.T_M_EntityModelID = 5;
    EXPECT_EQ(echoed([&] { return manager_->addMTable(again); }).msg, "1;");
    EXPECT_EQ(select("select Name, T_M_EntityModelID, innerName from T_M_EntityTable;"), "Orders2;3;;");
    EXPECT_EQ(select("select T_M_EntityModelID from T_M_R_ModelTable order by ID;"), "3;5;");
    std::list<MTable> tables;
    // Model version 5 reaches the definition only through its link, hence the owner of -1.
    EXPECT_EQ(manager_->getMTableListByEntityModelId(5, tables).code, 0);
    EXPECT_EQ(listed(tables), (std::vector<Listed>{{1, -1}}));
}

// The definition is inserted before its link, so when the link insert fails the first insert has
// to be rolled back too. Otherwise a definition would remain that no model version is linked to.
TEST_F(MetaTableDefinitionsTest, AddMTableKeepsNoDefinitionWithoutItsLink) {
    mustRun("drop table T_M_R_ModelTable;");
    const ResultMsg r = echoed([&] { return manager_->addMTable(definition("Orders", 1, 3)); });
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.msg.find("T_M_R_ModelTable"), std::string::npos) << r.msg;
    EXPECT_EQ(select("select count(*) from T_M_EntityTable;"), "0;");
}

TEST_F(MetaTableDefinitionsTest, UpdateAndUnlinkAffectOnlyTheirRows) {
    // The link from 3 to 1 is doubled to show that one unlinking removes both copies.
    mustRun(tableRow(1, "a", 3) + linkRow(3, 1) + linkRow(3, 1) + linkRow(5, 1));
    MTable table = definition("b", 9, 7);
    table.ID = 1;
    table.isDeleted = 1;
    EXPECT_EQ(echoed([&] { return manager_->updateMTable(table); }).code, 0);
    // The record asked for owner 7, but the stored owner 3 stays. The other values are taken over.
    EXPECT_EQ(select("select Name, Version, T_M_EntityModelID, IsDeleted from T_M_EntityTable;"), "b;9;3;1;");
    // Updating an ID that has no row changes nothing and still reports success.
    table.ID = 8;
    EXPECT_EQ(echoed([&] { return manager_->updateMTable(table); }).code, 0);

    // The table ID comes first and the model ID second; both are plain ints, so swapping them
    // would compile.
    EXPECT_EQ(echoed([&] { return manager_->removeMTablefromEntityModel(1, 3); }).code, 0);
    EXPECT_EQ(echo_, "delete from t_m_r_modeltable  where T_M_EntityTableID = 1 and t_m_entitymodelID = 3;\n");
    EXPECT_EQ(select("select T_M_EntityModelID from T_M_R_ModelTable;"), "5;");
    // Removing a link that does not exist also counts as success.
    EXPECT_EQ(echoed([&] { return manager_->removeMTablefromEntityModel(1, 9); }).code, 0);
}

TEST_F(MetaTableDefinitionsTest, DelMTableByIdFromEntityModelDeletesADefinitionNoOtherModelHolds) {
    // links are the model versions linked to table 1 before the call, linksLeft those expected
    // afterwards. The definition goes when no version other than 3 is linked, even if 3 itself had
    // no link.
    struct Case {
        std::vector<int> links;
        std::list<int> linksLeft;
        bool definitionGoes;
    };
    const std::vector<Case> cases = {
        {{}, {}, true},
        {{3}, {}, true},
        {{5}, {5}, false},
        {{3, 5}, {5}, false},
    };
    for (const Case& c : cases) {
        // Every case reuses the same IDs, so the tables are emptied first. Both model rows are
        // needed, because the link reader used below skips models without a row. The normal column
        // shows that a definition takes its columns with it.
        mustRun(
            "delete from T_M_EntityModel; delete from T_M_EntityTable; delete from T_M_R_ModelTable;"
            "delete from T_M_NormalColumn;" +
            modelRow(3) + modelRow(5) + tableRow(1, "a", 3) +
            "insert into T_M_NormalColumn(Name, T_M_EntityTableID) values('c', 1);");
        for (int m : c.links) {
            mustRun(linkRow(m, 1));
        }
        const ResultMsg r = echoed([&] { return manager_->delMTableByIdFromEntityModel(1, 3); });
        EXPECT_EQ(r.code, 0) << r.msg;
        EXPECT_EQ(r.msg, "");
        // The link removal has run; the deletions of the definition wait
        // for the next commit.
        MTable stillThere;
        EXPECT_EQ(manager_->getMTableById(1, stillThere).code, 0);
        EXPECT_EQ(stillThere.ID, 1);
        std::list<int> linksLeft;
        manager_->getEntityModelIDListTableLinked(1, linksLeft);
        EXPECT_EQ(linksLeft, c.linksLeft);
        // The columns are deleted before the table row they refer to.
        EXPECT_EQ(pendingText(), c.definitionGoes ? "delete from T_M_NormalColumn  where T_M_EntityTableID = 1;"
                                                    "delete from T_M_EntityTable where ID = 1;"
                                                  : "");
        // Counted after pendingText(), by which time the waiting deletions are expected to have
        // run; where the definition is kept, nothing was waiting and both rows remain.
        EXPECT_EQ(select("select count(*) from T_M_EntityTable; select count(*) from T_M_NormalColumn;"),
                  c.definitionGoes ? "0;0;" : "1;1;");
    }
}

TEST_F(MetaTableDefinitionsTest, DelMTableByIdFromEntityModelRefusesAndAppendsNothing) {
    // Model version 3 is locked from the start, so the first refusal, for the unknown table 2,
    // also shows that existence is checked before the lock.
    mustRun(modelRow(3) + "update T_M_EntityModel set isVersionLocked = 1;" + tableRow(1, "a", 3) + linkRow(3, 1));
    ResultMsg r = echoed([&] { return manager_->delMTableByIdFromEntityModel(2, 3); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "该Table不存在!");
    r = echoed([&] { return manager_->delMTableByIdFromEntityModel(1, 3); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "该MTable所属数据模型已经定版，不允许删除Table!");
    // A refusal comes before the unlinking, so no statement has run. The commit that follows shows
    // that none was queued either.
    EXPECT_EQ(echo_, "");
    EXPECT_EQ(commit().msg, "");
    EXPECT_EQ(echo_, "") << "nothing may be pending";
}

TEST_F(MetaTableDefinitionsTest, WritersStopAtAReadThatFailed) {
    mustRun(modelRow(3) + tableRow(1, "a", 3) + linkRow(3, 1) +
            "insert into T_M_NormalColumn(Name, T_M_EntityTableID) values('c', 1);");
    // Would rename "a" to "b" if the update went through, so the name left at the end tells
    // whether it was undone.
    MTable again = definition("b", 1, 3);
    again.ID = 1;
    // Each case renames a column that one read needs. A writer must not take the failed read for
    // an empty answer, for instance for "not locked" or "no other version holds it", and go on
    // deleting.
    struct Case {
        std::string breakIt;  // makes one read fail; undone with restore
        std::string restore;
        std::function<ResultMsg()> write;
        std::string msg;
    };
    const std::vector<Case> cases = {
        // The lock of the version is not known.
        {"update T_M_EntityModel set isVersionLocked = 1;"
         "alter table T_M_EntityModel rename column DisplayName to Shown;",
         "alter table T_M_EntityModel rename column Shown to DisplayName;"
         "update T_M_EntityModel set isVersionLocked = 0;",
         [&] { return manager_->delMTableByIdFromEntityModel(1, 3); }, "no such column: DisplayName"},
        // Which versions still hold the definition is not known.
        {"alter table T_M_R_ModelTable rename column T_M_EntityTableID to Other;",
         "alter table T_M_R_ModelTable rename column Other to T_M_EntityTableID;",
         [&] { return manager_->delMTableByIdFromEntityModel(1, 3); }, "no such column: B.T_M_EntityTableID"},
        // The version's tables are not known.
        {"alter table T_M_EntityTable rename column countType to Other;",
         "alter table T_M_EntityTable rename column Other to countType;",
         [&] { return manager_->delMTableByEntityModelId(3); }, "no such column: countType"},
        // Whether the definition exists is not known.
        {"alter table T_M_EntityTable rename column countType to Other;",
         "alter table T_M_EntityTable rename column Other to countType;", [&] { return manager_->addMTable(again); },
         "no such column: countType"},
        // Whether it is linked is not known: the update already made is
        // undone rather than a second link added.
        {"alter table T_M_R_ModelTable rename column ID to Other;",
         "alter table T_M_R_ModelTable rename column Other to ID;", [&] { return manager_->addMTable(again); },
         "no such column: ID"},
    };
    for (const Case& c : cases) {
        mustRun(c.breakIt);
        const ResultMsg r = echoed(c.write);
        EXPECT_EQ(r.code, 1) << c.msg;
        EXPECT_EQ(r.msg, c.msg);
        // Anything still queued here would be carried out by a later commit, although the call had
        // reported an error.
        EXPECT_EQ(pendingText(), "") << c.msg;
        // Restores the schema so that the next case starts from an intact one.
        mustRun(c.restore);
        EXPECT_EQ(select("select count(*) from T_M_R_ModelTable; select count(*) from T_M_NormalColumn;"
                         "select group_concat(Name) from T_M_EntityTable;"),
                  "1;1;a;")
            << c.msg;
    }
}

// A second writer's change between a writer's checks and its write would
// leave the first acting on a state that no longer holds; it runs as the
// first one's write starts, and finds the library locked.
TEST_F(MetaTableDefinitionsTest, NoWriterActsOnADefinitionChangedAfterItsRead) {
    cvntest::TwoWriters writers;
    ASSERT_TRUE(writers.isOpen());
    MTable again = definition("b", 1, 3);
    again.ID = 1;
    struct Case {
        const char* what;
        cvntest::TwoWriters::Call first;
        std::string firstWrite;
        cvntest::TwoWriters::Call second;
        std::string after;  // links, definitions, lock of the version
    };
    const std::vector<Case> cases = {
        {"update of a definition, while it is deleted", [&](MetaDataManager& m) { return m.addMTable(again); },
         "UPDATE  T_M_EntityTable",
         [](MetaDataManager& m) {
             const ResultMsg r = m.delMTableByIdFromEntityModel(1, 3);
             return r.code != 0 ? r : m.getPSession()->commit();
         },
         "1;b;0;"},
        {"unlinking from a version, while the version is locked",
         [](MetaDataManager& m) {
             const ResultMsg r = m.delMTableByIdFromEntityModel(1, 3);
             m.getPSession()->commit();  // the deletion of the definition
             return r;
         },
         "delete from t_m_r_modeltable", [](MetaDataManager& m) { return m.lockEntityModelVersion(3); }, "0;;0;"},
    };
    for (const Case& c : cases) {
        mustRun("delete from T_M_EntityModel; delete from T_M_EntityTable; delete from T_M_R_ModelTable;" +
                modelRow(3) + tableRow(1, "a", 3) + linkRow(3, 1));
        ResultMsg secondResult;
        const ResultMsg firstResult =
            echoed([&] { return writers.interleave(c.first, c.firstWrite, c.second, secondResult); });
        EXPECT_EQ(firstResult.code, 0) << c.what << ": " << firstResult.msg;
        EXPECT_EQ(secondResult.code, SQLITE_BUSY) << c.what << ": " << secondResult.msg;
        EXPECT_EQ(select("select count(*) from T_M_R_ModelTable; select group_concat(Name) from T_M_EntityTable;"
                         "select ifnull(isVersionLocked, 0) from T_M_EntityModel;"),
                  c.after)
            << c.what;
    }
}

TEST_F(MetaTableDefinitionsTest, DelMTableByEntityModelIdDeletesTheTablesOfAModelVersion) {
    mustRun(modelRow(3) + modelRow(5));
    for (const MTable& t : {definition("a", 1, 3), definition("b", 1, 3), definition("c", 1, 5)}) {
        ASSERT_EQ(echoed([&] { return manager_->addMTable(t); }).code, 0);
    }
    // The ID belongs to "c", the third definition added and owned by 5. Adding it again for
    // version 3 only adds a link.
    MTable shared = definition("c", 1, 3);
    shared.ID = 3;  // also in model version 3
    ASSERT_EQ(echoed([&] { return manager_->addMTable(shared); }).code, 0);

    const ResultMsg r = echoed([&] { return manager_->delMTableByEntityModelId(3); });
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "");
    // Tables 1 and 2 were held by version 3 alone and are gone without a separate commit, unlike
    // after delMTableByIdFromEntityModel. Table 3 loses its link to 3 but survives through the one
    // to 5.
    EXPECT_EQ(select("select ID from T_M_EntityTable;"), "3;");
    EXPECT_EQ(select("select T_M_EntityModelID, T_M_EntityTableID from T_M_R_ModelTable;"), "5;3;");
}

TEST_F(MetaTableDefinitionsTest, DelMTableByEntityModelIdIsAllOrNothing) {
    mustRun(modelRow(3) + modelRow(4) + "update T_M_EntityModel set isReleased = 1 where ID = 4;");
    for (const MTable& t : {definition("a", 1, 3), definition("b", 1, 3), definition("c", 1, 4)}) {
        ASSERT_EQ(echoed([&] { return manager_->addMTable(t); }).code, 0);
    }
    ResultMsg r = echoed([&] { return manager_->delMTableByEntityModelId(4); });
    // A released version makes the whole call fail, whereas a locked one, tested at the end, gives
    // success with nothing deleted.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "该MTable所属数据模型已经发布，不允许删除Table!");

    // The second table's unlinking fails: the first table's unlinking and
    // deletion are undone with it.
    mustRun(
        "create trigger keepB before delete on T_M_R_ModelTable when old.T_M_EntityTableID = 2 "
        "begin select raise(abort, 'kept'); end;");
    r = echoed([&] { return manager_->delMTableByEntityModelId(3); });
    EXPECT_NE(r.code, 0);
    // rfind with position 0 tests for a prefix: the failed step is named first, followed by the
    // trigger's own text.
    EXPECT_EQ(r.msg.rfind("removeMTablefromEntityModel ERROR: kept", 0), 0u) << r.msg;
    EXPECT_EQ(select("select count(*) from T_M_EntityTable; select count(*) from T_M_R_ModelTable;"), "3;3;");
    // The trigger has to go, so that the next result can come from the lock alone.
    mustRun("drop trigger keepB;");

    // A locked model version: every table is refused and passed over.
    mustRun("update T_M_EntityModel set isVersionLocked = 1 where ID = 3;");
    r = echoed([&] { return manager_->delMTableByEntityModelId(3); });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(select("select count(*) from T_M_EntityTable; select count(*) from T_M_R_ModelTable;"), "3;3;");
}

// As with the reads, the code is 0 and only the message shows that nothing was written.
TEST_F(MetaTableDefinitionsTest, WritersWithoutASessionDoNothing) {
    MetaDataManager orphan(nullptr);
    const std::vector<ResultMsg> results = {
        orphan.addMTable(definition("a", 1, 1)),  orphan.updateMTable(definition("a", 1, 1)),
        orphan.removeMTablefromEntityModel(1, 1), orphan.delMTableByIdFromEntityModel(1, 1),
        orphan.delMTableByEntityModelId(1),
    };
    for (const ResultMsg& r : results) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
}
