/*
 * Exercises the column-definition operations of MetaDataManager against a database on which each
 * test sets up its own models, tables, links and columns. Adding a column commits at once and
 * returns the new row's ID as text, while updating and deleting append SQL to the session that
 * takes effect with a later commit, so the tests read the rows before and after that point.
 * Columns are then read back by ID, by table, by model version and as part of a whole metadata
 * set, with the rules for which version sees which column. A second fixture runs the same reads on
 * a database without the tables, and the last test uses a manager whose session has been dropped.
 */
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "support/MetaLibraryTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

// Sets only the fields that the tests vary; the others keep the record's defaults, such as
// MaxLength 256 and NumLength 10, which the expected insert text in the first test spells out.
MNormalColumn columnOf(const std::string& name, int version, int tableId) {
    MNormalColumn c;
    c.Name = name;
    c.Version = version;
    c.T_M_EntityTableID = tableId;
    return c;
}

// Keeps the order of the list and its duplicates, so a column that is listed twice also shows
// twice in the comparison.
std::vector<int> idsOf(const std::list<MNormalColumn>& columns) {
    std::vector<int> ids;
    for (const MNormalColumn& c : columns) {
        ids.push_back(c.ID);
    }
    return ids;
}

}  // namespace

class MetaColumnDefinitionsTest : public cvntest::MetaLibraryTest {
protected:
    // Adds through the operation; echo_ receives what its commit printed.
    ResultMsg add(const MNormalColumn& column) {
        return echoed([&] { return manager_->addMNormalColumn(column); });
    }

    // For tests that need the new row's ID as a key for later calls; add() is for those that check
    // the code and message of the operation itself.
    int addId(const MNormalColumn& column) {
        return newRowId([&] { return manager_->addMNormalColumn(column); });
    }

    // Mode 0 also allows the fallback that reads by the column's own model ID. Rows written by an
    // add have none, so for them an empty result does mean that the version does not see the
    // column.
    std::vector<int> visibleIn(int modelId) {
        std::list<MNormalColumn> columns;
        EXPECT_EQ(manager_->getMNormalColumnListByEntityModelId(modelId, columns, 0).code, 0);
        return idsOf(columns);
    }
};

TEST_F(MetaColumnDefinitionsTest, AddWritesEveryFieldAndReturnsTheNewId) {
    const MNormalColumn plain = columnOf("Age", 3, -1);
    const ResultMsg first = add(plain);
    EXPECT_EQ(first.code, 0);
    // The add ends its SQL with a select of last_insert_rowid(), and the message is that value
    // followed by a semicolon.
    EXPECT_EQ(first.msg, "1;");
    // The record held addVersion 0 and an empty innerName, yet the insert carries 3 and 'Age_3':
    // both are derived from Version 3 and the name. The NULL for ID lets the database assign the
    // key.
    EXPECT_EQ(echo_,
              "insert into T_M_NormalColumn(ID,Name,Version,Description,DefaultValue,DataType,isIndex,isOnly,"
              "isAutoIncrement,MaxLength,MinLength,NumLength,NumPresision,T_M_EntityViewID,T_M_EntityTableID,"
              "IsDeleted,addVersion,delVersion,DisplayName,innerName,IsFindKey,FkType,FkTableID,interfaceAttrType) "
              "values(NULL,'Age',3,'','',-1,0,0,0,256,0,10,3,-1,-1,0,3,0,'','Age_3',0,0,-1,0);"
              "select distinct last_insert_rowid() as rowid from T_M_NormalColumn;\n");

    // Each field set below differs from its default, so one that the insert or the read leaves out
    // shows up as a mismatch.
    MNormalColumn full = columnOf("名称", 2, 9);
    full.ID = 7;  // not used: every add makes a new row
    // The quote would end the SQL literal early if it were not escaped, and it must come back as a
    // single quote.
    full.Description = "it's";
    full.DefaultValue = "默认";
    full.DataType = 2;
    full.isIndex = 1;
    full.isOnly = 1;
    full.isAutoIncrement = 1;
    full.MaxLength = 40;
    full.MinLength = 2;
    full.NumLength = 12;
    full.NumPresision = 4;
    full.T_M_EntityViewID = 5;
    full.isDeleted = 1;
    // Lower than Version 2 on purpose: a positive addVersion is kept, not replaced by Version.
    full.addVersion = 1;
    full.delVersion = 6;
    full.DisplayName = "显示";
    full.innerName = "名称_in";
    full.isFindKey = 1;
    full.FkType = 2;
    full.FkTableID = 8;
    full.interfaceAttrType = 3;
    EXPECT_EQ(add(full).msg, "2;");
    EXPECT_EQ(add(full).msg, "3;") << "the same record added twice makes two rows";

    MNormalColumn read;
    // A value that the row cannot hold, so the check for 0 further down proves that the read
    // overwrote the field.
    read.T_M_EntityModelID = 99;
    const ResultMsg got = manager_->getMNormalColumnById(2, read);
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.msg, "");
    EXPECT_EQ(read.ID, 2);
    // Texts come back as stored, in UTF-8.
    EXPECT_EQ(read.Name, StringHelper::GBKToUTF8("名称"));
    EXPECT_EQ(read.Version, 2);
    EXPECT_EQ(read.Description, "it's");
    EXPECT_EQ(read.DefaultValue, StringHelper::GBKToUTF8("默认"));
    EXPECT_EQ(read.DataType, 2);
    EXPECT_EQ(read.isIndex, 1);
    EXPECT_EQ(read.isOnly, 1);
    EXPECT_EQ(read.isAutoIncrement, 1);
    EXPECT_EQ(read.MaxLength, 40);
    EXPECT_EQ(read.MinLength, 2);
    EXPECT_EQ(read.NumLength, 12);
    EXPECT_EQ(read.NumPresision, 4);
    EXPECT_EQ(read.T_M_EntityViewID, 5);
    EXPECT_EQ(read.T_M_EntityTableID, 9);
    EXPECT_EQ(read.isDeleted, 1);
    EXPECT_EQ(read.addVersion, 1);
    EXPECT_EQ(read.delVersion, 6);
    EXPECT_EQ(read.DisplayName, StringHelper::GBKToUTF8("显示"));
    EXPECT_EQ(read.innerName, StringHelper::GBKToUTF8("名称_in"));
    EXPECT_EQ(read.T_M_EntityModelID, 0) << "no operation writes it; NULL reads as 0";
    EXPECT_EQ(read.isFindKey, 1);
    EXPECT_EQ(read.FkType, 2);
    EXPECT_EQ(read.FkTableID, 8);
    EXPECT_EQ(read.interfaceAttrType, 3);

    // A missing row is not an error here: the code is 0 and the record keeps its contents, so a
    // caller cannot tell from the code alone that nothing was found.
    MNormalColumn untouched = columnOf("keep", 9, 9);
    EXPECT_EQ(manager_->getMNormalColumnById(42, untouched).code, 0);
    EXPECT_EQ(untouched.Name, "keep");
    EXPECT_EQ(untouched.ID, 0);
}

TEST_F(MetaColumnDefinitionsTest, AddDefaultsAddVersionAndInnerName) {
    struct Case {
        std::string name;
        int version;
        int addVersion;
        std::string innerName;
        int storedAddVersion;
        std::string storedInnerName;
    };
    // An addVersion of 0 or below is replaced by Version: 0 and -3 both become 4, while 2 stays 2.
    // The innerName is trimmed, and if nothing is left it becomes the name, an underscore and the
    // version, as "   " becomes "Age_3". The name itself is not trimmed, hence " Age_1" with its
    // leading space.
    const std::vector<Case> cases = {
        {"Age", 4, 0, "", 4, "Age_4"},       {"Age", 4, -3, "x", 4, "x"},
        {"Age", 4, 2, "x", 2, "x"},          {"Age", 1, 1, "  Age  ", 1, "Age"},
        {"Age", 3, 0, "   ", 3, "Age_3"},    {" Age", 1, 0, "", 1, " Age_1"},
    };
    for (const Case& c : cases) {
        MNormalColumn column = columnOf(c.name, c.version, 1);
        column.addVersion = c.addVersion;
        column.innerName = c.innerName;
        const int id = addId(column);
        EXPECT_EQ(select("select addVersion, innerName from T_M_NormalColumn where ID = " + num(id) + ";"),
                  num(c.storedAddVersion) + ";" + c.storedInnerName + ";")
            << c.name << "/" << c.addVersion << "/'" << c.innerName << "'";
    }
}

TEST_F(MetaColumnDefinitionsTest, AddCommitsWhatWasPendingAndReportsAFailedCommit) {
    // The pending select runs in the same commit as the add, so its value comes first in the
    // message. Code that wants the new ID has to take the last value, not the first.
    session_->addSqlStr("select 41;");
    EXPECT_EQ(add(columnOf("A", 1, 1)).msg, "41;1;") << "the new ID is the last value";

    // A pending statement that fails takes the add with it.
    session_->addSqlStr("insert into NoSuchTable values(1);");
    const ResultMsg failed = add(columnOf("B", 1, 1));
    EXPECT_NE(failed.code, 0);
    EXPECT_NE(failed.msg.find(" SQL:"), std::string::npos) << failed.msg;
    // Only the row "A" is there, so the add of "B" left nothing behind when its commit failed.
    EXPECT_EQ(select("select count(*) from T_M_NormalColumn;"), "1;");
}

TEST_F(MetaColumnDefinitionsTest, UpdateWaitsForTheNextCommit) {
    MNormalColumn column = columnOf("Age", 1, 3);
    column.innerName = "age_in";
    column.ID = addId(column);

    column.Name = "Alter";
    column.Version = 2;
    column.DataType = 1;
    column.DisplayName = "d";
    column.innerName = "";
    column.T_M_EntityModelID = 77;  // never written
    const ResultMsg updated = manager_->updateMNormalColumn(column);
    EXPECT_EQ(updated.code, 0);
    EXPECT_EQ(updated.msg, "");

    // The read goes to the stored row, so it still shows the old name although the update already
    // returned code 0.
    MNormalColumn before;
    manager_->getMNormalColumnById(column.ID, before);
    EXPECT_EQ(before.Name, "Age") << "not committed yet";

    // The update writes the record's fields as they are, without the defaults of the add. The add
    // stored addVersion 1, but the record still holds 0, and that 0 replaces it; a caller that
    // wants to keep stored values must read the row into the record first. This call is also the
    // only step between the two reads, so the second one relies on it to commit the text.
    EXPECT_EQ(pendingText(),
              "UPDATE  T_M_NormalColumn  SET Name='Alter',Version=2,Description='',DefaultValue='',DataType=1,"
              "isIndex=0,isOnly=0,isAutoIncrement=0,MaxLength=256,MinLength=0,NumLength=10,NumPresision=3,"
              "T_M_EntityViewID=-1,T_M_EntityTableID=3,isDeleted=0,addVersion=0,delVersion=0,displayName='d',"
              "innerName='',isFindKey=0,FkType=0,FkTableID=-1,interfaceAttrType=0  where id=1;");
    MNormalColumn after;
    manager_->getMNormalColumnById(column.ID, after);
    EXPECT_EQ(after.Name, "Alter");
    EXPECT_EQ(after.Version, 2);
    EXPECT_EQ(after.innerName, "") << "the update stores innerName as given";
    EXPECT_EQ(after.T_M_EntityModelID, 0);
}

TEST_F(MetaColumnDefinitionsTest, DeleteIsRefusedWithoutAppendingAnything) {
    // The third argument is the lock state, and only 1 refuses a deletion. The second model holds
    // 2, so it accepts the same column further down.
    const int locked = rows().addModel("M", 1, 1);
    const int lockedTwo = rows().addModel("M", 2, 2);
    const int table = rows().addOwnedTable(locked, "T");
    const int orphan = addId(columnOf("Orphan", 1, 999));
    const int column = addId(columnOf("C", 1, table));

    struct Case {
        int columnId;
        int modelId;
        std::string message;
    };
    // The order of the checks matters for the message: first the column, then its table, then the
    // model. The first two cases pass the locked model and still get the message about the column
    // or the table, so the lock is looked at after both.
    const std::vector<Case> cases = {
        {55, locked, "该nomalColumn不存在，无法删除！"},
        {orphan, locked, "所属Table不存在，无法保存！"},
        {column, locked, "该MNormalColumn所属数据模型已经定版，不允许删除NormalColumn!"},
        {column, 999, "数据模型不存在：999，无法删除NormalColumn！"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = manager_->delMNormalColumnById(c.columnId, c.modelId);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.msg, c.message);
        // Checked inside the loop so that text left by one refusal is caught in its own case and
        // not in a later one.
        EXPECT_EQ(pendingText(), "");
    }

    // Only isVersionLocked 1 is a lock.
    const ResultMsg r = manager_->delMNormalColumnById(column, lockedTwo);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    // A deletion keeps the row and only stamps it with a version. The 2 is the version of the
    // model passed to the call, not that of the model that owns the table, which is 1.
    EXPECT_EQ(pendingText(), "UPDATE  T_M_NormalColumn  SET delVersion=2  where id=" + num(column) + ";");
}

TEST_F(MetaColumnDefinitionsTest, DeleteStopsAtAReadThatFailed) {
    const int model = rows().addModel("M", 2);
    const int table = rows().addOwnedTable(model, "T");
    const int column = addId(columnOf("C", 1, table));
    struct Case {
        std::string breakIt;  // makes one of its three reads fail; undone with restore
        std::string restore;
        std::string msg;
    };
    // Renaming a column that a read selects makes that read fail while its table and rows stay.
    // The cases follow the order column, table, model, and each is restored so that the next one
    // gets as far as its own read.
    const std::vector<Case> cases = {
        {"alter table T_M_NormalColumn rename column interfaceAttrType to Other;",
         "alter table T_M_NormalColumn rename column Other to interfaceAttrType;",
         "no such column: interfaceAttrType"},
        {"alter table T_M_EntityTable rename column countType to Other;",
         "alter table T_M_EntityTable rename column Other to countType;", "no such column: countType"},
        {"alter table T_M_EntityModel rename column DisplayName to Other;",
         "alter table T_M_EntityModel rename column Other to DisplayName;", "no such column: DisplayName"},
    };
    for (const Case& c : cases) {
        mustRun(c.breakIt);
        const ResultMsg r = manager_->delMNormalColumnById(column, model);
        // A refusal gives code 1 as well, so only the message separates a failed read from a
        // column, table or model that does not exist.
        EXPECT_EQ(r.code, 1) << c.msg;
        EXPECT_EQ(r.msg, c.msg) << "not a missing row";
        EXPECT_EQ(pendingText(), "") << c.msg;
        mustRun(c.restore);
    }
    EXPECT_EQ(select("select delVersion from T_M_NormalColumn;"), "0;");
}

TEST_F(MetaColumnDefinitionsTest, AColumnBelongsToTheVersionsFromItsAddVersionUntilItsDeletion) {
    const int v1 = rows().addModel("M", 1);
    const int v2 = rows().addModel("M", 2);
    const int v4 = rows().addModel("M", 4);
    const int v5 = rows().addModel("M", 5);
    const int table = rows().addOwnedTable(v1, "T");
    // Visibility goes through the links and not through the owner of the table, so each version
    // needs its own link. Without them the later versions would list nothing, whatever the
    // column's versions say.
    for (int model : {v1, v2, v4, v5}) {
        rows().linkTable(model, table);
    }
    MNormalColumn column = columnOf("C", 2, table);
    const int id = addId(column);

    // The add took addVersion 2 from Version 2. Version 1 is below it and sees nothing; 2 is the
    // first that sees the column, and with delVersion 0 there is no upper end.
    EXPECT_EQ(visibleIn(v1), std::vector<int>{});
    EXPECT_EQ(visibleIn(v2), std::vector<int>{id});
    EXPECT_EQ(visibleIn(v4), std::vector<int>{id});
    EXPECT_EQ(visibleIn(v5), std::vector<int>{id});

    ASSERT_EQ(manager_->delMNormalColumnById(id, v4).code, 0);
    EXPECT_EQ(visibleIn(v4), std::vector<int>{id}) << "the deletion waits for a commit";
    ASSERT_EQ(commit().code, 0);
    // With addVersion 2 and delVersion 4 the column belongs to versions from 2 up to but not
    // including 4: version 2 still has it, while 4 and 5 do not.
    EXPECT_EQ(visibleIn(v2), std::vector<int>{id});
    EXPECT_EQ(visibleIn(v4), std::vector<int>{});
    EXPECT_EQ(visibleIn(v5), std::vector<int>{});

    // Deleting again overwrites the version of the deletion.
    ASSERT_EQ(manager_->delMNormalColumnById(id, v5).code, 0);
    ASSERT_EQ(commit().code, 0);
    // The mark has moved from 4 to 5, so version 4 sees the column again.
    EXPECT_EQ(visibleIn(v4), std::vector<int>{id});
    EXPECT_EQ(visibleIn(v5), std::vector<int>{});

    // The table read lists the column whatever its versions.
    std::list<MNormalColumn> ofTable(1);
    EXPECT_EQ(manager_->getMNormalColumnListByTableId(table, ofTable).code, 0);
    ASSERT_EQ(ofTable.size(), 2u);
    EXPECT_EQ(ofTable.back().ID, id);
    EXPECT_EQ(ofTable.back().delVersion, 5);
}

TEST_F(MetaColumnDefinitionsTest, VisibilityIgnoresDeletionMarksAndListsPerLink) {
    const int model = rows().addModel("M", 3);
    const int once = rows().addOwnedTable(model, "Once");
    const int twice = rows().addOwnedTable(model, "Twice");
    rows().linkTable(model, once);
    rows().linkTable(model, twice);
    // The second link to the same table is deliberate: the query gives one row per link, so the
    // column of this table is listed twice.
    rows().linkTable(model, twice);
    rows().addOwnedTable(model, "Unlinked");
    // Its addVersion becomes 3, equal to the model's version, which is the lowest version that
    // sees it. The isDeleted flag does not hide it, since this query goes by versions and links.
    MNormalColumn marked = columnOf("Marked", 3, once);
    marked.isDeleted = 1;
    const int markedId = addId(marked);
    const int shared = addId(columnOf("Shared", 1, twice));
    addId(columnOf("Later", 4, once));
    addId(columnOf("Elsewhere", 1, 3));  // table 3 is not linked

    std::list<MNormalColumn> columns;
    EXPECT_EQ(manager_->getMNormalColumnListByEntityModelId(model, columns, 0).code, 0);
    std::vector<int> ids = idsOf(columns);
    // Sorted so that the check does not depend on the order of the rows. The marked column was
    // added first and has the lower ID, so it leads the expected list.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{markedId, shared, shared}));
    for (const MNormalColumn& c : columns) {
        // The field keeps the -1 of a new record here, whereas a read by ID selects the column and
        // turns its NULL into 0.
        EXPECT_EQ(c.T_M_EntityModelID, -1) << "the visibility query does not select it";
        if (c.ID == markedId) {
            EXPECT_EQ(c.Name, "Marked");
            EXPECT_EQ(c.isDeleted, 1);
            EXPECT_EQ(c.innerName, "Marked_3");
            EXPECT_EQ(c.interfaceAttrType, 0);
            EXPECT_EQ(c.FkTableID, -1);
        }
    }

    // Records already in the list stay in front.
    std::list<MNormalColumn> appended(1);
    appended.front().Name = "mine";
    manager_->getMNormalColumnListByEntityModelId(model, appended, 0);
    // One record that was already there plus three rows: the marked column once and the shared one
    // twice.
    ASSERT_EQ(appended.size(), 4u);
    EXPECT_EQ(appended.front().Name, "mine");
}

TEST_F(MetaColumnDefinitionsTest, WithoutVisibleColumnsTheFallbackReadsByTheColumnsModelId) {
    // No table is linked to this model, so the visibility query succeeds with no rows, and that is
    // what leads to the fallback.
    const int model = rows().addModel("M", 1);
    const int live = addId(columnOf("Live", 1, 5));
    MNormalColumn marked = columnOf("Marked", 1, 5);
    marked.isDeleted = 1;
    const int markedId = addId(marked);

    std::list<MNormalColumn> none;
    const ResultMsg nothing = manager_->getMNormalColumnListByEntityModelId(model, none, 0);
    EXPECT_EQ(nothing.code, 0);
    EXPECT_TRUE(none.empty()) << "rows that the add wrote have no model ID";

    // Only a model ID given by other means makes the fallback find a row.
    select("update T_M_NormalColumn set T_M_EntityModelID = " + num(model) + ";");
    struct Case {
        int mode;
        std::vector<int> ids;
    };
    // The mode filters the fallback by the isDeleted flag: 0 gives the unmarked rows, 1 gives the
    // marked ones too, and 2 finds neither of these two.
    const std::vector<Case> cases = {{0, {live}}, {1, {live, markedId}}, {2, {}}};
    for (const Case& c : cases) {
        std::list<MNormalColumn> columns;
        const ResultMsg r = manager_->getMNormalColumnListByEntityModelId(model, columns, c.mode);
        EXPECT_EQ(r.code, 0) << r.msg;
        std::vector<int> ids = idsOf(columns);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << "mode " << c.mode;
        for (const MNormalColumn& column : columns) {
            // Unlike the visibility query, the fallback does fill in the model ID, so this also
            // shows which of the two produced the rows.
            EXPECT_EQ(column.T_M_EntityModelID, model);
        }
    }

    // With the links gone the visibility query fails: that failure is the
    // result, and the fallback does not stand in for it, with or without
    // records in the list.
    select("drop table T_M_R_ModelTable;");
    for (std::size_t held : {0u, 1u}) {
        std::list<MNormalColumn> columns(held);
        const ResultMsg failed = manager_->getMNormalColumnListByEntityModelId(model, columns, 1);
        EXPECT_EQ(failed.code, 1);
        EXPECT_NE(failed.msg.find("no such table"), std::string::npos) << failed.msg;
        EXPECT_EQ(columns.size(), held);
    }
}

TEST_F(MetaColumnDefinitionsTest, AFailedModelReadIsTheResultOfTheVersionsColumnList) {
    const int model = rows().addModel("M", 1);
    const int table = rows().addOwnedTable(model, "T");
    rows().linkTable(model, table);
    // Table, link and versions would make this column visible, so the empty list at the end comes
    // from the failed model read and not from a lack of matching rows.
    addId(columnOf("C", 1, table));
    select("alter table T_M_EntityModel rename column Version to Renamed;");
    std::list<MNormalColumn> columns;
    const ResultMsg r = manager_->getMNormalColumnListByEntityModelId(model, columns, 0);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.msg.find("Version"), std::string::npos) << r.msg;
    EXPECT_TRUE(columns.empty()) << "nothing is read for a version it could not read";
}

TEST_F(MetaColumnDefinitionsTest, MetaDataByVersionCollectsTheVersionWithItsTablesAndColumns) {
    // The same name with another version, so the lookup has to match both name and version to find
    // the right model.
    rows().addModel("模型", 1);
    const int model = rows().addModel("模型", 2);
    const int table = rows().addOwnedTable(model, "T");
    rows().linkTable(model, table);
    const int column = addId(columnOf("C", 1, table));
    addId(columnOf("Later", 3, table));

    MMetaDataSet set;
    const ResultMsg r = manager_->getMetaDataByVersion(2, "模型", set);
    EXPECT_EQ(r.code, 0);
    // The message joins those of the three reads with two spaces after the model's part. All three
    // are empty here, which leaves just the spaces, so a message that is not empty does not mean
    // failure.
    EXPECT_EQ(r.msg, "  ");
    EXPECT_EQ(set.entityModel.ID, model);
    EXPECT_EQ(set.entityModel.Version, 2);
    ASSERT_EQ(set.tableList.size(), 1u);
    EXPECT_EQ(set.tableList.front().ID, table);
    ASSERT_EQ(set.colList.size(), 1u);
    EXPECT_EQ(set.colList.front().ID, column);
    // The -1 shows that the column came from the visibility query and not from the fallback.
    EXPECT_EQ(set.colList.front().T_M_EntityModelID, -1);

    // A version that is not stored reads both lists for model ID 0 and
    // leaves the set's model as it was.
    MMetaDataSet missing;
    missing.entityModel.Name = "mine";
    EXPECT_EQ(manager_->getMetaDataByVersion(7, "模型", missing).code, 0);
    EXPECT_EQ(missing.entityModel.ID, 0);
    EXPECT_EQ(missing.entityModel.Name, "mine");
    EXPECT_TRUE(missing.tableList.empty());
    EXPECT_TRUE(missing.colList.empty());
}

// Reads on a database without the library's tables fail with the
// connection library's code; the collection adds up the codes of its reads.
class MetaColumnDefinitionsOnEmptyDatabaseTest : public cvntest::SessionTest {
protected:
    // The base is SessionTest and not MetaLibraryTest, so there is a session to read through but
    // none of the library's tables.
    MetaColumnDefinitionsOnEmptyDatabaseTest() : SessionTest("empty.db") {}
};

TEST_F(MetaColumnDefinitionsOnEmptyDatabaseTest, FailedReadsPassTheirResultsOn) {
    MetaDataManager manager(session_);

    MNormalColumn column;
    column.Name = "keep";
    const ResultMsg byId = manager.getMNormalColumnById(1, column);
    EXPECT_EQ(byId.code, 1);
    EXPECT_NE(byId.msg.find("no such table"), std::string::npos) << byId.msg;
    EXPECT_EQ(column.Name, "keep");

    std::list<MNormalColumn> columns;
    EXPECT_EQ(manager.getMNormalColumnListByTableId(1, columns).code, 1);
    EXPECT_EQ(manager.getMNormalColumnListByEntityModelId(1, columns, 0).code, 1);
    EXPECT_TRUE(columns.empty());

    // The three reads of the collection, each on its own, give the parts of
    // its message in their order.
    MEntityModel model;
    const std::string ofModel = manager.getEntityModelByVersion(1, "m", model).msg;
    std::list<MTable> tables;
    // Model ID 0 repeats what the collection passes on: its model read fails, the set's model ID
    // stays 0, and both lists are then read for 0. The same arguments are needed for the messages
    // to be comparable.
    const std::string ofTables = manager.getMTableListByEntityModelId(0, tables).msg;
    std::list<MNormalColumn> listed;
    const std::string ofColumns = manager.getMNormalColumnListByEntityModelId(0, listed, 0).msg;
    // If these two messages were equal, the comparison at the end could not tell whether the
    // collection joins them in the right order.
    ASSERT_NE(ofModel, ofTables);
    MMetaDataSet set;
    const ResultMsg collected = manager.getMetaDataByVersion(1, "m", set);
    // Each of the three reads fails with code 1, and the sum is 3. A failed read therefore does
    // not stop the ones after it.
    EXPECT_EQ(collected.code, 3);
    EXPECT_EQ(collected.msg, ofModel + "  " + ofTables + ofColumns);
}

TEST_F(MetaColumnDefinitionsTest, AManagerWithoutSessionTouchesNothing) {
    CVNSession* other = nullptr;
    // A session of its own, so that dropping it leaves the fixture's session_ and manager_ alone.
    ASSERT_EQ(service_->createSession("other.db", other).code, 0);
    MetaDataManager gone(other);
    gone.deletePSession();

    MNormalColumn column = columnOf("keep", 1, 1);
    std::list<MNormalColumn> columns(1);
    MMetaDataSet set;
    set.entityModel.Name = "keep";
    // The lambdas capture by reference, so all the calls work on the same record, list and set,
    // and the checks after the loop cover them together.
    const std::vector<std::function<ResultMsg()>> calls = {
        [&] { return gone.addMNormalColumn(column); },
        [&] { return gone.updateMNormalColumn(column); },
        [&] { return gone.delMNormalColumnById(1, 1); },
        [&] { return gone.getMNormalColumnById(1, column); },
        [&] { return gone.getMNormalColumnListByTableId(1, columns); },
        [&] { return gone.getMNormalColumnListByEntityModelId(1, columns, 0); },
        [&] { return gone.getMetaDataByVersion(1, "m", set); },
    };
    for (const auto& call : calls) {
        const ResultMsg r = call();
        // The code is 0 although nothing was done; only the message tells a caller that the
        // manager has no session.
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    EXPECT_EQ(column.Name, "keep");
    // The one record put in beforehand is still alone, so the list reads neither cleared the list
    // nor added to it.
    EXPECT_EQ(columns.size(), 1u);
    EXPECT_EQ(set.entityModel.Name, "keep");
    EXPECT_TRUE(set.tableList.empty());
}
