/*
 * Exercises the operations that change the structure of an instance database: creating, renaming
 * and dropping tables, adding, renaming and removing columns, and listing columns. The tests
 * compare the printed statements with the exact text expected, then read the structure and the
 * rows back with columnsOf() and run(). Operations run their statement at once, together with
 * whatever was pending on the session, so a failure undoes both. Removing a column is the longest
 * path: the table is rebuilt under a temporary name, filled, and renamed back, with its keys and
 * id counter kept.
 */
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"

#include "support/InstanceManagerTest.h"
#include "support/InstanceRecordsOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace CorvaneSpace;
using cvntest::columnOf;

namespace {

// Sets the two names and leaves the other fields at their defaults. An empty innerName makes the
// table creation fall back to Name.
MTable tableNamed(const std::string& name, const std::string& innerName) {
    MTable table;
    table.Name = name;
    table.innerName = innerName;
    return table;
}

// The columns of the example table: a text, b real, c blob, d kind 5, e integer.
std::list<MNormalColumn> exampleColumns() {
    // The numbers after the kind are the length and a second size. Text uses the first,
    // varchar(20), real uses both, real(10,2), and integer uses only the second, whose default 3
    // gives integer(3).
    return {columnOf("a", 2, 20), columnOf("b", 3, 10, 2), columnOf("c", 6), columnOf("d", 5), columnOf("e", 1)};
}

}  // namespace

// A session on "inst.db" with an instance data manager on it.
class InstanceTablesTest : public cvntest::InstanceManagerTest {
protected:
    // No creation statement is passed, so each test makes the tables it needs.
    InstanceTablesTest() : InstanceManagerTest("inst.db") {}
};

TEST_F(InstanceTablesTest, TableCreationDeclaresEachColumnByItsKind) {
    const ResultMsg r = echoed([this] { return manager_->addMTableInstance(tableNamed("x", "T"), exampleColumns()); });
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "");
    // The spacing is part of the comparison. Kind 5 gets no type at all, which is why d stands
    // alone between two commas.
    EXPECT_EQ(echoText(),
              "CREATE TABLE T( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a varchar(20),  b real(10,2),  "
              "c  BLOB ,  d,  e integer(3));");
    // columnsOf() lists name and declared type in turn; the ";;" after d is its empty type.
    EXPECT_EQ(columnsOf("T"), "ID;INTEGER;a;varchar(20);b;real(10,2);c;BLOB;d;;e;integer(3);");

    // The inner name is empty, so the table is called E. Without columns it still gets its ID key.
    EXPECT_EQ(echoed([this] { return manager_->addMTableInstance(tableNamed("E", ""), {}); }).code, 0);
    EXPECT_EQ(echoText(), "CREATE TABLE E( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT );");
    EXPECT_EQ(columnsOf("E"), "ID;INTEGER;");
}

TEST_F(InstanceTablesTest, TableAndColumnNamesComeFromTheTrimmedInnerNameOrElseTheName) {
    // The last argument of columnOf() is the Name. The second column has only spaces as its inner
    // name, so "q" is used; the third falls back to "r ", which is trimmed as well.
    std::list<MNormalColumn> columns = {columnOf("  p  ", 1), columnOf("   ", 2, 8, 3, "q"),
                                        columnOf("", -1, 256, 3, "r ")};
    ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(tableNamed("N", "  inner  "), columns); }).code, 0);
    EXPECT_EQ(echoText(),
              "CREATE TABLE inner( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, p integer(3),  q varchar(8),  r );");
    // A single space counts as an empty inner name, because trimming comes before the choice.
    ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(tableNamed("byName", " "), {}); }).code, 0);
    EXPECT_EQ(columnsOf("byName"), "ID;INTEGER;");
}

TEST_F(InstanceTablesTest, AddedColumnsTakeTheirInnerNameAsGivenAndStoreOtherKindsAsBlobs) {
    ASSERT_EQ(run("create table T(ID integer primary key);").code, 0);
    struct Case {
        MNormalColumn column;
        std::string statement;
    };
    // The rules differ from table creation: kinds 4, 5 and 6 all become blob, and only -1 leaves
    // the type out. The inner name is not trimmed, so "l " leaves two spaces before its type, and
    // the Name "unused" plays no part.
    const std::vector<Case> cases = {
        {columnOf("f", 6), "alter table T add column f blob ;"},
        {columnOf("g", 4), "alter table T add column g blob ;"},
        {columnOf("h", 5), "alter table T add column h blob ;"},
        {columnOf("i", -1), "alter table T add column i;"},
        {columnOf("j", 1, 256, 5), "alter table T add column j integer(5);"},
        {columnOf("k", 2, 12), "alter table T add column k varchar(12);"},
        {columnOf("l ", 3, 9, 1, "unused"), "alter table T add column l  real(9,1);"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = echoed([&] { return manager_->addNormalColumnInstance("T", c.column); });
        EXPECT_EQ(r.code, 0) << r.msg;
        EXPECT_EQ(echoText(), c.statement);
    }
    // The bare blob type is listed in capitals, whereas a type with a length keeps the spelling of
    // the statement.
    EXPECT_EQ(columnsOf("T"),
              "ID;INTEGER;f;BLOB;g;BLOB;h;BLOB;i;;j;integer(5);k;varchar(12);l;real(9,1);");
}

TEST_F(InstanceTablesTest, AFailingStatementTakesThePendingWritesWithIt) {
    ASSERT_EQ(run("create table T(ID integer primary key, a integer);").code, 0);
    // This only waits in the batch; the creation below is appended behind it and both run
    // together.
    session_->addSqlStr("insert into T(a) values(1);");
    // T exists already, so the creation fails after the insert before it has run. The count of 0
    // shows that the insert was rolled back.
    const ResultMsg r = echoed([this] { return manager_->addMTableInstance(tableNamed("T", ""), {}); });
    EXPECT_NE(r.code, 0);
    // The message quotes the whole batch, the pending insert included, and not just the statement
    // that failed.
    EXPECT_NE(r.msg.find(" SQL:insert into T(a) values(1);CREATE TABLE T("), std::string::npos) << r.msg;
    EXPECT_EQ(run("select count(*) from T;").msg, "0;");

    session_->addSqlStr("insert into T(a) values(2);");
    EXPECT_NE(manager_->addNormalColumnInstance("T", columnOf("a", 1)).code, 0);  // exists already
    EXPECT_EQ(run("select count(*) from T;").msg, "0;");
}

TEST_F(InstanceTablesTest, NamesThatAreNoPlainIdentifiersAreRefusedBeforeAnythingIsAppended) {
    // Left pending on purpose, so that the end of the test can show whether a refused call ran,
    // dropped or extended the batch.
    session_->addSqlStr("create table P(ID integer primary key);");
    struct Case {
        std::function<ResultMsg(InstanceDataManager&)> operation;
        std::string message;
    };
    // Renames check the old name as well as the new one, and quoted names such as 'P' are refused
    // too. Adding a column with an empty inner name fails even though its Name is "a": only table
    // creation falls back to the Name.
    const std::vector<Case> cases = {
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("x", "T(a);drop table P;--"), {}); },
         "表名不合法：T(a);drop table P;--"},
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("", ""), {}); }, "表名不合法："},
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("T", ""), {columnOf("a b", 1)}); },
         "列名不合法：a b"},
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("T", ""), {columnOf("", 1)}); },
         "列名不合法："},
        {[](InstanceDataManager& m) { return m.addNormalColumnInstance("P; drop table P", columnOf("a", 1)); },
         "表名不合法：P; drop table P"},
        {[](InstanceDataManager& m) { return m.addNormalColumnInstance("P", columnOf("1a", 1)); }, "列名不合法：1a"},
        {[](InstanceDataManager& m) { return m.addNormalColumnInstance("P", columnOf("", 1, 256, 3, "a")); },
         "列名不合法："},
        {[](InstanceDataManager& m) { return m.renameNormalColumnInstance("P;", "a", "b"); }, "表名不合法：P;"},
        {[](InstanceDataManager& m) { return m.renameNormalColumnInstance("P", "a--", "b"); }, "列名不合法：a--"},
        {[](InstanceDataManager& m) { return m.renameNormalColumnInstance("P", "a", "b;drop table P"); },
         "列名不合法：b;drop table P"},
        {[](InstanceDataManager& m) { return m.renameTableInstance("P", "S; drop table P"); },
         "表名不合法：S; drop table P"},
        {[](InstanceDataManager& m) { return m.renameTableInstance("'P'", "S"); }, "表名不合法：'P'"},
        {[](InstanceDataManager& m) { return m.delTableInstance("P;drop table X"); }, "表名不合法：P;drop table X"},
        {[](InstanceDataManager& m) { return m.delNormalColumnInstance("P)", "a"); }, "表名不合法：P)"},
        {[](InstanceDataManager& m) { return m.delNormalColumnInstance("P", std::string("ID\0x", 4)); },
         "列名含有零字节，不能使用"},
        {[](InstanceDataManager& m) { return m.delTableInstance(std::string("P\0; drop", 8)); },
         "表名含有零字节，不能使用"},
        {[](InstanceDataManager& m) {
             // Listing columns only reads, but the table name becomes part of its statement, so it
             // is checked in the same way.
             std::list<MNormalColumn> columns;
             return m.getColumnInfo("P); drop table P; --", columns);
         },
         "表名不合法：P); drop table P; --"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = c.operation(*manager_);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.msg, c.message);
    }
    // Only the statement that was pending before is committed.
    EXPECT_EQ(run("select 1;").code, 0);
    // One batch holding the earlier statement and this query: none of the refused calls ran it
    // early or added to it.
    EXPECT_EQ(echoText(), "create table P(ID integer primary key);select 1;");
}

TEST_F(InstanceTablesTest, ColumnInfoListsEveryColumnButIdWithItsPositionAndKind) {
    ASSERT_EQ(echoed([this] { return manager_->addMTableInstance(tableNamed("", "T"), exampleColumns()); }).code, 0);
    // The list is not empty at the start, to show that getColumnInfo() appends and leaves earlier
    // entries alone.
    MNormalColumn earlier;
    earlier.innerName = "kept";
    std::list<MNormalColumn> columns = {earlier};
    const ResultMsg r = manager_->getColumnInfo("T", columns);
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "");
    struct Expected {
        std::string innerName;
        int dataType;
        int id;
    };
    // The id is the column's position in the table. ID itself holds position 0 and is left out, so
    // a starts at 1. The blob c and the untyped d both come back as -1, so their kinds cannot be
    // told apart afterwards. The -1 and 0 of "kept" are the defaults of a new column.
    const std::vector<Expected> expected = {{"kept", -1, 0}, {"a", 2, 1}, {"b", 3, 2}, {"c", -1, 3},
                                            {"d", -1, 4},    {"e", 1, 5}};
    ASSERT_EQ(columns.size(), expected.size());
    auto it = columns.begin();
    for (const Expected& e : expected) {
        EXPECT_EQ(it->innerName, e.innerName);
        EXPECT_EQ(it->DataType, e.dataType) << e.innerName;
        EXPECT_EQ(it->ID, e.id) << e.innerName;
        EXPECT_EQ(it->Name, "");
        // a was declared as varchar(20), yet its length stays at the default.
        EXPECT_EQ(it->MaxLength, 256);  // lengths in the declared type are not read
        ++it;
    }

    // Only INTEGER, VARCHAR and REAL before "(" count, in any case; the key
    // column is left out in any case.
    ASSERT_EQ(run("create table U(id integer primary key, w Integer, x INT, y TEXT, z varchar (3), v ReAl);").code, 0);
    std::list<MNormalColumn> other;
    ASSERT_EQ(manager_->getColumnInfo("U", other).code, 0);
    std::string kinds;
    for (const MNormalColumn& c : other) {
        kinds += c.innerName + "=" + std::to_string(c.DataType) + " ";
    }
    // INT is not INTEGER, so x gets -1. For z the text before "(" is "varchar " with a space,
    // which does not match either.
    EXPECT_EQ(kinds, "w=1 x=-1 y=-1 z=-1 v=3 ");

    std::list<MNormalColumn> none;
    // SQLite lists no columns for an unknown table and reports no error, so an empty list with
    // code 0 may also mean that the table does not exist.
    EXPECT_EQ(manager_->getColumnInfo("missing", none).code, 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(InstanceTablesTest, RenamesAndDropsRunTheirStatements) {
    ASSERT_EQ(run("create table T(ID integer primary key, a integer); insert into T(a) values(4);").code, 0);
    struct Case {
        std::function<ResultMsg(InstanceDataManager&)> operation;
        std::string statement;
        std::string check;
        std::string checked;
    };
    // The cases build on each other and must keep this order: the column becomes b, then T becomes
    // S, and then S is dropped. Each check already uses the names left by the step before it.
    const std::vector<Case> cases = {
        {[](InstanceDataManager& m) { return m.renameNormalColumnInstance("T", "a", "b"); },
         "alter table T rename column a to b;", "select b from T;", "4;"},
        {[](InstanceDataManager& m) { return m.renameTableInstance("T", "S"); }, "alter table T rename to S;",
         "select b from S;", "4;"},
        {[](InstanceDataManager& m) { return m.delTableInstance("S"); }, "drop table S;",
         "select count(*) from sqlite_master where name in ('S', 'T');", "0;"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = echoed([&] { return c.operation(*manager_); });
        EXPECT_EQ(r.code, 0) << r.msg;
        EXPECT_EQ(echoText(), c.statement);
        EXPECT_EQ(run(c.check).msg, c.checked);
    }
    // The table is gone by now, and a second drop is an error whose message includes the
    // statement.
    const ResultMsg missing = echoed([this] { return manager_->delTableInstance("S"); });
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.msg.find(" SQL:drop table S;"), std::string::npos) << missing.msg;
}

TEST_F(InstanceTablesTest, RemovingAColumnRebuildsTheTableWithItsRowsAndKeys) {
    ASSERT_EQ(echoed([this] { return manager_->addMTableInstance(tableNamed("", "T"), exampleColumns()); }).code, 0);
    // The ids 3 and 9 leave gaps, so a copy that numbered the rows anew would be noticed.
    ASSERT_EQ(run("insert into T(ID, a, b, e) values(3, 'x', 1.5, 7); insert into T(ID, a, b, e) values(9, 'y', 2, 8);")
                  .code,
              0);
    const ResultMsg r = echoed([this] { return manager_->delNormalColumnInstance("T", "b"); });
    EXPECT_EQ(r.code, 0) << r.msg;
    // The copy is created without b and filled in the first batch; the old table is dropped in the
    // second, and the copy takes its name in the third. ID is copied along with the other columns
    // so that rows keep their keys.
    EXPECT_EQ(echoText(),
              "CREATE TABLE temptemptemp( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a varchar(20),  c BLOB,  d,  "
              "e integer(3));insert into temptemptemp(ID,a,c,d,e) select ID,a,c,d,e from T;\n"
              "drop table  T;\n"
              "alter table temptemptemp rename to T;");
    EXPECT_EQ(columnsOf("T"), "ID;INTEGER;a;varchar(20);c;BLOB;d;;e;integer(3);");
    EXPECT_EQ(run("select ID, a, e from T order by ID;").msg, "3;x;7;9;y;8;");
    // The key declaration has to survive the rebuild, or later inserts would lose the
    // AUTOINCREMENT behaviour.
    EXPECT_EQ(run("select sql like '%ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT%' from sqlite_master "
                  "where name = 'T';")
                  .msg,
              "1;");
    // The highest id so far is 9, so the new row gets 10.
    ASSERT_EQ(run("insert into T(a) values('z'); select max(ID) from T;").msg, "10;");

    // A name no column has rebuilds the table as it was; names are compared exactly.
    ASSERT_EQ(echoed([this] { return manager_->delNormalColumnInstance("T", "A"); }).code, 0);
    // "A" did not match the column a, so all columns were copied.
    EXPECT_EQ(columnsOf("T"), "ID;INTEGER;a;varchar(20);c;BLOB;d;;e;integer(3);");
    // The key column is never removed.
    for (const char* name : {"ID", "a", "c", "d", "e"}) {
        // Asking for ID succeeds but keeps the column; each of the other names takes one column
        // away.
        ASSERT_EQ(echoed([&] { return manager_->delNormalColumnInstance("T", name); }).code, 0) << name;
    }
    EXPECT_EQ(columnsOf("T"), "ID;INTEGER;");
    // With all other columns gone, the three rows remain as bare keys.
    EXPECT_EQ(run("select ID from T order by ID;").msg, "3;9;10;");
}

TEST_F(InstanceTablesTest, ARebuiltTableNeverHandsOutAnIdAgain) {
    // deleted is the statement that removes rows before the rebuild, and nextId is the id expected
    // for the first insert after it.
    struct Case {
        std::string table;   // as created
        std::string called;  // as the removal names it
        std::string deleted;
        std::string nextId;
    };
    const std::string order = StringHelper::GBKToUTF8("订单");
    // Three rows use the ids 1 to 3 before the deletion. A copy of what is left would restart the
    // counter at its highest id, so after deleting row 3 from T the next would be 3 again instead
    // of 4. The second case also names the table in another case than it was created with, and the
    // third uses a name outside ASCII.
    const Case cases[] = {
        {"T", "T", "delete from T where ID = 3;", "4;"},
        {"Orders", "orders", "delete from Orders;", "4;"},  // no row left to copy
        {order, order, "delete from " + order + " where ID >= 2;", "4;"},
    };
    for (const Case& c : cases) {
        // Adds the table name to failure messages, since the same checks run for each case.
        SCOPED_TRACE(c.called);
        std::list<MNormalColumn> columns = {columnOf(StringHelper::GBKToUTF8("金额"), 3), columnOf("b", 1)};
        ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(tableNamed("", c.table), columns); }).code, 0);
        mustRun("insert into " + c.table + "(b) values(1);insert into " + c.table + "(b) values(2);insert into " +
                c.table + "(b) values(3);" + c.deleted);

        const ResultMsg r = echoed([&] { return manager_->delNormalColumnInstance(c.called, "b"); });
        EXPECT_EQ(r.code, 0) << r.msg;
        // The batches echoed are the copy, the drop and the rename.
        EXPECT_EQ(cvntest::linesOf(echo_).size(), 3u) << echo_;
        // The counter is carried over, as the next id shows, but that step does not appear in the
        // output.
        EXPECT_EQ(echo_.find("sqlite_sequence"), std::string::npos) << echo_;
        // Inserting NULL as the ID lets SQLite choose the next one, which makes the counter
        // visible.
        EXPECT_EQ(select("insert into " + c.called + "(ID) values(NULL);select max(ID) from " + c.called + ";"),
                  c.nextId);
        mustRun("drop table " + c.called + ";");
    }
}

TEST_F(InstanceTablesTest, AFailedColumnRemovalLeavesTheTableAsItWasAndNoCopy) {
    ASSERT_EQ(run("create table T(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a integer, b integer); "
                  "insert into T(a, b) values(1, 2);")
                  .code,
              0);
    const std::string tables = "select name from sqlite_master where type in ('table', 'view') order by name;";
    // Taken before the view is created, so the view must be dropped again before the final
    // comparison.
    const std::string before = run(tables).msg;

    // The rename fails: a view needs the table while it is gone.
    ASSERT_EQ(run("create view V as select a from T;").code, 0);
    // A pending write shares the fate of the removal, which is checked below.
    session_->addSqlStr("insert into T(a, b) values(5, 6);");
    const ResultMsg renamed = echoed([this] { return manager_->delNormalColumnInstance("T", "b"); });
    EXPECT_NE(renamed.code, 0);
    // The failure comes at the last step, when the copy has been filled and the old table dropped,
    // so all of that has to be undone.
    EXPECT_NE(renamed.msg.find(" SQL:alter table temptemptemp rename to T;"), std::string::npos) << renamed.msg;
    EXPECT_EQ(columnsOf("T"), "ID;INTEGER;a;INTEGER;b;INTEGER;");
    EXPECT_EQ(run("select a, b from T;").msg, "1;2;") << "the pending insert went with the failure";
    EXPECT_EQ(run("select count(*) from sqlite_master where name = 'temptemptemp';").msg, "0;");
    ASSERT_EQ(run("drop view V;").code, 0);

    // A table that does not exist fails at the copy.
    EXPECT_NE(echoed([this] { return manager_->delNormalColumnInstance("missing", "a"); }).code, 0);
    // No temporary table is left behind by either failure.
    EXPECT_EQ(run(tables).msg, before);
}

TEST_F(InstanceTablesTest, ColumnsTheRebuildCannotWriteBackAreRefused) {
    // SQLite accepts both definitions, but the rebuild writes names and types back without quotes:
    // "a b" would read as a column a of type b, and x;y would end the statement.
    ASSERT_EQ(run("create table Q(ID integer primary key, \"a b\" integer, c integer);"
                  "create table R(ID integer primary key, a 'x;y', c integer);")
                  .code,
              0);
    const ResultMsg spaced = manager_->delNormalColumnInstance("Q", "c");
    EXPECT_EQ(spaced.code, 1);
    EXPECT_EQ(spaced.msg, "列名不合法：a b");
    const ResultMsg quoted = manager_->delNormalColumnInstance("R", "c");
    EXPECT_EQ(quoted.code, 1);
    EXPECT_EQ(quoted.msg, "列类型不合法：x;y");
    // Both tables still have all three columns, so the refusal came before anything was changed.
    EXPECT_EQ(run("select count(*) from pragma_table_info('Q'); select count(*) from pragma_table_info('R');").msg,
              "3;3;");
    // The column that goes is not written back, so it may have any name.
    EXPECT_EQ(echoed([this] { return manager_->delNormalColumnInstance("Q", "a b"); }).code, 0);
    // Only c and the key had to be written again, and both have plain names.
    EXPECT_EQ(columnsOf("Q"), "ID;INTEGER;c;INTEGER;");
}

TEST_F(InstanceTablesTest, ChangingTheLengthOfATextColumnDoesNothing) {
    // A pending statement shows whether the call touches the batch: it is still there afterwards
    // and runs together with the next query, giving "1;2;".
    session_->addSqlStr("select 1;");
    const ResultMsg r = echoed([this] { return manager_->alterStringNormalColumnLength("T", "a", 10); });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(echoText(), "");
    EXPECT_EQ(run("select 2;").msg, "1;2;");
    InstanceDataManager orphan(nullptr, 0);
    // Not even the missing session is reported, in contrast to the other operations on tables and
    // columns.
    EXPECT_EQ(orphan.alterStringNormalColumnLength("T", "a", 10).msg, "");
}

TEST_F(InstanceTablesTest, WithoutASessionNothingHappens) {
    InstanceDataManager orphan(nullptr, 0);
    // One entry is put in beforehand, so that the size check at the end would notice a list that
    // was cleared or extended.
    std::list<MNormalColumn> columns = {MNormalColumn()};
    // The braced list is complete before the loop starts, so all seven calls have been made by the
    // time the first result is checked.
    for (const ResultMsg& r :
         {orphan.addMTableInstance(tableNamed("T", ""), exampleColumns()),
          orphan.addNormalColumnInstance("T", columnOf("a", 1)), orphan.renameNormalColumnInstance("T", "a", "b"),
          orphan.renameTableInstance("T", "S"), orphan.delTableInstance("T"), orphan.delNormalColumnInstance("T", "a"),
          orphan.getColumnInfo("T", columns)}) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    EXPECT_EQ(columns.size(), 1u);
}
