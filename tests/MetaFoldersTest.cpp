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
#include <string>
#include <utility>
#include <vector>

using namespace CorvaneSpace;

namespace {

// The ID stays unset because the insert writes NULL there and lets SQLite choose the number. Tests
// that need the ID take it from addFolder().
MFolder folderOf(const std::string& name, int modelId, int parentId = -1) {
    MFolder f;
    f.Name = name;
    f.T_M_EntityModelID = modelId;
    f.T_M_FolderID = parentId;
    return f;
}

}  // namespace

class MetaFoldersTest : public cvntest::MetaLibraryTest {
protected:
    // The insert is followed by a select of last_insert_rowid(), so a successful result carries
    // the new ID as text such as "1;", and newRowId() gives it back as an int.
    int addFolder(const MFolder& folder) {
        return newRowId([&] { return manager_->addMFolder(folder); });
    }

    // Returns the ID of the link row, not of the table or the folder. The committed text stays in
    // echo_ afterwards, so a caller can still compare it.
    int place(int tableId, int folderId) {
        return newRowId([&] { return manager_->addMTableToMFolder(tableId, folderId); });
    }

    // Gives two values per link, table first, in the order the links were made. Table 1 in folder
    // 2 reads as "1;2;", and no links read as an empty string.
    std::string links() { return select("select T_M_EntityTableID, T_M_FolderID from T_M_R_FolderTable order by ID;"); }
};

TEST_F(MetaFoldersTest, AddAlwaysMakesANewFolderThatReadsBackWithoutVersionAndDisplayName) {
    MFolder folder = folderOf("目录", 44, 99);  // neither row exists: never checked
    // An ID set by the caller has no effect on an add: the insert writes NULL, the two adds below
    // get 1 and 2, and no row 5 appears.
    folder.ID = 5;
    folder.Description = "it's";
    folder.folderType = 3;
    // The insert has no column for Version or DisplayName, so these two values are lost on the way
    // to the database.
    folder.Version = 8;
    folder.DisplayName = "shown";
    const ResultMsg first = echoed([&] { return manager_->addMFolder(folder); });
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.msg, "1;");
    EXPECT_EQ(echo_,
              "insert into T_M_Folder(ID,Name,Description,folderType,T_M_FolderID,T_M_EntityModelID) values(NULL,'" +
                  StringHelper::GBKToUTF8("目录") +
                  "','it''s',3,99,44);select distinct last_insert_rowid() as rowid from T_M_Folder;\n");
    // Adding the same record again succeeds and makes row 2, so neither the name nor the parent
    // has to be unique.
    EXPECT_EQ(addFolder(folder), 2);
    EXPECT_EQ(select("select count(*) from T_M_Folder where ID = 5;"), "0;");

    // Old values are put in first, so that a read which filled in just the stored columns would
    // leave 3 and "old" behind and be noticed.
    MFolder read;
    read.Version = 3;
    read.DisplayName = "old";
    const ResultMsg r = manager_->getMFolderById(2, read);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(read.ID, 2);
    EXPECT_EQ(read.Name, StringHelper::GBKToUTF8("目录"));
    EXPECT_EQ(read.Description, "it's");
    EXPECT_EQ(read.folderType, 3);
    EXPECT_EQ(read.T_M_FolderID, 99);
    EXPECT_EQ(read.T_M_EntityModelID, 44);
    EXPECT_EQ(read.Version, 0) << "the whole record is replaced";
    EXPECT_EQ(read.DisplayName, "");

    // An ID without a row still gives code 0 and leaves the record alone. A caller that must know
    // whether the folder exists has to look at the record, not at the code.
    MFolder untouched = folderOf("keep", 1);
    EXPECT_EQ(manager_->getMFolderById(77, untouched).code, 0);
    EXPECT_EQ(untouched.Name, "keep");

    // One default record is in the list before the call, so two stored folders make three entries
    // and the front one keeps ID 0.
    std::list<MFolder> folders(1);
    EXPECT_EQ(manager_->getMFoldersFromEntityModel(44, folders).code, 0);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders.front().ID, 0) << "records already held stay in front";
    EXPECT_EQ(folders.back().ID, 2);
}

TEST_F(MetaFoldersTest, PlacingATableNeedsBothRowsAndAllowsTwoLinksOfOnePair) {
    const int table = rows().addOwnedTable(1, "T");
    const int folder = addFolder(folderOf("F", 1));

    struct Refusal {
        int tableId;
        int folderId;
        std::string message;
    };
    // With both IDs unknown the message names the table, which fixes the order of the checks:
    // table first, then folder.
    const std::vector<Refusal> refusals = {
        {99, folder, " tableId 不合理，不存在对应MTable元数据!"},
        {table, 99, " folderId 不合理，不存在对应MFolder元数据!"},
        {99, 99, " tableId 不合理，不存在对应MTable元数据!"},
    };
    for (const Refusal& c : refusals) {
        session_->addSqlStr("select 1;");  // a refusal commits nothing, this stays pending
        const ResultMsg r = echoed([&] { return manager_->addMTableToMFolder(c.tableId, c.folderId); });
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.msg, c.message);
        EXPECT_EQ(echo_, "");
        // Each pass adds the statement again and still expects a single copy, so nothing carries
        // over from one case to the next.
        EXPECT_EQ(pendingText(), "select 1;");
    }
    EXPECT_EQ(links(), "");

    const int firstLink = place(table, folder);
    EXPECT_EQ(echo_, "insert into T_M_R_FolderTable(ID,T_M_EntityTableID,T_M_FolderID) values(NULL," + num(table) +
                         "," + num(folder) +
                         ");select distinct last_insert_rowid() as rowid from T_M_R_FolderTable;\n");
    // Nothing keeps a pair unique: the second placement gets a link row of its own.
    const int secondLink = place(table, folder);
    EXPECT_NE(firstLink, secondLink);

    // The read gives one entry per link, not per table, so the table placed twice comes back
    // twice.
    std::list<MTable> tables;
    EXPECT_EQ(manager_->getMTablesFromMFolder(folder, tables).code, 0);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables.front().ID, table);
    EXPECT_EQ(tables.front().Name, "T");
    EXPECT_EQ(tables.front().T_M_EntityModelID, 1);
    EXPECT_EQ(tables.front().innerName, "T");
    EXPECT_EQ(tables.back().ID, table);

    // One removal takes every link of the pair; a pair without a link is fine.
    const int other = rows().addOwnedTable(1, "Other");
    // This link shares the folder but not the table. It must outlive the removal below, which
    // shows that the delete filters on both columns.
    place(other, folder);
    const ResultMsg removed = echoed([&] { return manager_->removeMTableFromMFolder(table, folder); });
    EXPECT_EQ(removed.code, 0);
    EXPECT_EQ(echo_, "delete from T_M_R_FolderTable  where T_M_EntityTableID = " + num(table) +
                         " and T_M_FolderID = " + num(folder) + ";\n");
    EXPECT_EQ(links(), num(other) + ";" + num(folder) + ";");
    // Code 0 and an empty message come back even though no row is left to delete, so the result
    // does not tell whether a link was removed.
    const ResultMsg again = echoed([&] { return manager_->removeMTableFromMFolder(table, folder); });
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.msg, "");
}

TEST_F(MetaFoldersTest, PlacingStopsAtAReadThatFailed) {
    const int table = rows().addOwnedTable(1, "T");
    const int folder = addFolder(folderOf("F", 1));
    struct Case {
        std::string breakIt;  // makes one read fail; undone with restore
        std::string restore;
        std::string msg;
    };
    const std::vector<Case> cases = {
        {"alter table T_M_EntityTable rename column countType to Other;",
         "alter table T_M_EntityTable rename column Other to countType;", "no such column: countType"},
        {"alter table T_M_Folder rename column T_M_EntityModelID to Other;",
         "alter table T_M_Folder rename column Other to T_M_EntityModelID;", "no such column: T_M_EntityModelID"},
    };
    for (const Case& c : cases) {
        mustRun(c.breakIt);
        const ResultMsg r = echoed([&] { return manager_->addMTableToMFolder(table, folder); });
        EXPECT_EQ(r.code, 1) << c.msg;
        EXPECT_EQ(r.msg, c.msg) << "not a missing row";
        EXPECT_EQ(echo_, "") << c.msg;
        EXPECT_EQ(pendingText(), "") << c.msg;
        mustRun(c.restore);
    }
    EXPECT_EQ(links(), "");
}

// A second writer deletes the folder while the placement writes its link:
// it finds the library locked, so the link never points at a folder gone.
TEST_F(MetaFoldersTest, NoTableIsPlacedInAFolderDeletedAfterTheCheck) {
    const int table = rows().addOwnedTable(1, "T");
    const int folder = addFolder(folderOf("F", 1));
    cvntest::TwoWriters writers;
    ASSERT_TRUE(writers.isOpen());
    ResultMsg deleted;
    const ResultMsg placed = echoed([&] {
        return writers.interleave([&](MetaDataManager& m) { return m.addMTableToMFolder(table, folder); },
                                  "insert into T_M_R_FolderTable",
                                  [&](MetaDataManager& m) { return m.delMFolder(folder); }, deleted);
    });
    EXPECT_EQ(placed.code, 0) << placed.msg;
    EXPECT_EQ(deleted.code, SQLITE_BUSY) << deleted.msg;
    EXPECT_EQ(select("select count(*) from T_M_Folder;"), "1;");
    EXPECT_EQ(links(), num(table) + ";" + num(folder) + ";");
}

TEST_F(MetaFoldersTest, DeletingAFolderTakesItsOwnLinksInOneCommitAndLeavesSubFolders) {
    const int table = rows().addOwnedTable(1, "T");
    const int parent = addFolder(folderOf("Parent", 1));
    const int child = addFolder(folderOf("Child", 1, parent));
    place(table, parent);
    // The same table also sits in the child folder, so a delete that selected links by table
    // instead of by folder would take this one too.
    place(table, child);

    const ResultMsg r = echoed([&] { return manager_->delMFolder(parent); });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    // The links go before the folder, and both statements stand in one committed text, so neither
    // is sent without the other.
    EXPECT_EQ(echo_, "delete from T_M_R_FolderTable  where T_M_FolderID = " + num(parent) +
                         ";delete from T_M_Folder where ID = " + num(parent) + ";\n");
    // The child row stays and still holds the deleted parent's ID; the delete neither follows
    // sub-folders nor resets their parent.
    EXPECT_EQ(select("select ID, T_M_FolderID from T_M_Folder;"), num(child) + ";" + num(parent) + ";");
    EXPECT_EQ(links(), num(table) + ";" + num(child) + ";");
    // Deleting a folder removes placements, not table definitions.
    EXPECT_EQ(select("select count(*) from T_M_EntityTable;"), "1;");

    const ResultMsg nothing = echoed([&] { return manager_->delMFolder(12345); });
    EXPECT_EQ(nothing.code, 0);
    EXPECT_EQ(nothing.msg, "");
}

TEST_F(MetaFoldersTest, TablesOfAModelVersionComeOncePerPlacementInItsFolders) {
    const int three = rows().addModel("M", 3);
    const int five = rows().addModel("M", 5);
    const int inTwo = rows().addOwnedTable(five, "InTwo");
    const int inNone = rows().addOwnedTable(five, "InNone");
    const int borrowed = rows().addOwnedTable(three, "Borrowed");
    // InNone is linked to the model version but sits in no folder, so it must be absent from the
    // result.
    rows().linkTable(five, inNone);
    const int a = addFolder(folderOf("A", five));
    const int b = addFolder(folderOf("B", five));
    const int ofThree = addFolder(folderOf("C", three));
    place(inTwo, a);
    place(inTwo, b);
    // Borrowed is owned by version 3 but placed in a folder of version 5, so it must be listed for
    // version 5.
    place(borrowed, b);

    std::list<MTableOfFolder> tables(1);
    tables.front().Name = "mine";
    EXPECT_EQ(manager_->getMTablesFromEntityModel(five, tables).code, 0);
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(tables.front().Name, "mine");
    tables.pop_front();
    std::vector<std::pair<int, int>> got;
    for (const MTableOfFolder& t : tables) {
        got.emplace_back(t.ID, t.T_M_FolderID);
    }
    // The order of the rows is not part of the check. Sorting lines the pairs up with the expected
    // list, which follows the creation order of tables and folders.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{inTwo, a}, {inTwo, b}, {borrowed, b}}));
    for (const MTableOfFolder& t : tables) {
        if (t.ID == borrowed) {
            // A placement does not change ownership: the table read through version 5 still names
            // version 3 as its model.
            EXPECT_EQ(t.T_M_EntityModelID, three);
            EXPECT_EQ(t.Name, "Borrowed");
        }
    }

    // Version 3 owns Borrowed, but its one folder is empty, so the query for it finds nothing.
    std::list<MTableOfFolder> ofModelThree;
    EXPECT_EQ(manager_->getMTablesFromEntityModel(three, ofModelThree).code, 0);
    EXPECT_TRUE(ofModelThree.empty()) << "selected by the folders' model version";
    std::list<MTable> empty;
    EXPECT_EQ(manager_->getMTablesFromMFolder(ofThree, empty).code, 0);
    EXPECT_TRUE(empty.empty());
}

TEST_F(MetaFoldersTest, AManagerWithoutSessionTouchesNothing) {
    // A second session on its own file is used, so that the fixture's manager_ and session_ are
    // not involved.
    CVNSession* other = nullptr;
    ASSERT_EQ(service_->createSession("other.db", other).code, 0);
    MetaDataManager gone(other);
    gone.deletePSession();

    MFolder folder = folderOf("keep", 1);
    std::list<MFolder> folders;
    std::list<MTableOfFolder> placed;
    std::list<MTable> tables;
    // The calls capture the output objects by reference, so the checks after the loop see whatever
    // one of them may have written.
    const std::vector<std::function<ResultMsg()>> calls = {
        [&] { return gone.addMFolder(folder); },
        [&] { return gone.delMFolder(1); },
        [&] { return gone.addMTableToMFolder(1, 1); },
        [&] { return gone.removeMTableFromMFolder(1, 1); },
        [&] { return gone.getMFolderById(1, folder); },
        [&] { return gone.getMFoldersFromEntityModel(1, folders); },
        [&] { return gone.getMTablesFromEntityModel(1, placed); },
        [&] { return gone.getMTablesFromMFolder(1, tables); },
    };
    for (const auto& call : calls) {
        const ResultMsg r = call();
        // The code is 0 although nothing was done; the message is the sole sign of it.
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    EXPECT_EQ(folder.Name, "keep");
    EXPECT_TRUE(folders.empty() && placed.empty() && tables.empty());
}

// Without the library's tables the reads return the connection library's
// failure, and a placement is refused before anything is written.
class MetaFoldersOnEmptyDatabaseTest : public cvntest::SessionTest {
protected:
    MetaFoldersOnEmptyDatabaseTest() : SessionTest("empty.db") {}
};

TEST_F(MetaFoldersOnEmptyDatabaseTest, FailedReadsPassTheirResultsOn) {
    MetaDataManager manager(session_);

    MFolder folder;
    folder.Name = "keep";
    const ResultMsg byId = manager.getMFolderById(1, folder);
    EXPECT_EQ(byId.code, 1);
    EXPECT_NE(byId.msg.find("no such table"), std::string::npos) << byId.msg;
    // A read that fails leaves the caller's record as it was, just like a read that finds no row.
    EXPECT_EQ(folder.Name, "keep");
    std::list<MFolder> folders;
    EXPECT_EQ(manager.getMFoldersFromEntityModel(1, folders).code, 1);
    std::list<MTableOfFolder> placed;
    EXPECT_EQ(manager.getMTablesFromEntityModel(1, placed).code, 1);
    std::list<MTable> tables;
    EXPECT_EQ(manager.getMTablesFromMFolder(1, tables).code, 1);
    EXPECT_EQ(manager.addMTableToMFolder(1, 1).code, 1);

    // An add looks nothing up beforehand, so even an empty record gets as far as the insert, and
    // the failure message quotes that statement.
    const ResultMsg added = echoed([&] { return manager.addMFolder(MFolder()); });
    EXPECT_EQ(added.code, 1);
    EXPECT_NE(added.msg.find(" SQL:insert into T_M_Folder"), std::string::npos) << added.msg;
}
