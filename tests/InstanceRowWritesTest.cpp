/*
 * Checks how rows are added, updated and deleted through InstanceDataManager. Each write call only
 * appends statement text to the session's pending batch; commit() then runs the batch and returns
 * what its queries selected. pendingText() hands over the batch and leaves it empty, which lets a
 * table of cases compare one statement at a time. The tests move from the exact text to its effect
 * in the database, then to refused input, accepted literals, the column limit and a manager
 * without a session.
 */
#include "service/InstanceDataManager.h"

#include "support/InstanceManagerTest.h"
#include "support/InstanceRecordsOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace CorvaneSpace;
using cvntest::condition;

namespace {

// One entry of a row: the kind decides how the value is written into a statement, as quoted text
// for 2 and as a literal for the other kinds used here.
struct Column {
    std::string name;
    int kind;
    std::string value;
};

// Copies without a bounds check, so the list may hold at most ITableData::MaxColumns entries;
// tests that need a larger count set columnCount by hand.
ITableData rowOf(const std::string& table, const std::vector<Column>& columns) {
    ITableData row;
    row.tableName = table;
    row.columnCount = static_cast<int>(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        row.columnNames[i] = columns[i].name;
        row.columnTypes[i] = columns[i].kind;
        row.columnValues[i] = columns[i].value;
    }
    return row;
}

}  // namespace

// A session on "rows.db" with a table T(ID, a text, b integer, c real) and an
// instance data manager on it.
class InstanceRowWritesTest : public cvntest::InstanceManagerTest {
protected:
    // The base class gets the file name and the statement that creates T. The AUTOINCREMENT key
    // starts at 1, which the tests on new ids count on.
    InstanceRowWritesTest()
        : InstanceManagerTest("rows.db",
                              "create table T(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a varchar(255), "
                              "b integer(10), c real(10,3));") {}
};

TEST_F(InstanceRowWritesTest, StatementTextsAreBuiltCharacterForCharacter) {
    // The 1 as second argument adds the query for the new row's id behind the insert. The quote in
    // "it's" is doubled, and an empty number becomes null.
    EXPECT_EQ(manager_->addITableData(rowOf("T", {{"a", 2, "it's"}, {"b", 1, ""}}), 1).code, 0);
    EXPECT_EQ(pendingText(),
              "insert into T(a,b) values('it''s', null );select distinct last_insert_rowid() as rowid from T;");

    struct Case {
        std::function<ResultMsg(InstanceDataManager&)> write;
        std::string text;
    };
    // Numbers go in as given, spaces included: " 2.5 " and a blank value give "( 2.5 , null )".
    // Empty text stays '' instead of becoming null, and a single quote turns into ''''. A column
    // named twice is not refused. These texts are only compared, not run.
    const std::vector<Case> cases = {
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {}), 0); }, "insert into T() values();"},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"b", 3, " 2.5 "}, {"c", 1, "  "}}), 0); },
         "insert into T(b,c) values( 2.5 , null );"},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"a", 2, ""}, {"a", 2, "'"}}), 0); },
         "insert into T(a,a) values('','''');"},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"a", 6, "X'00FF'"}, {"b", -1, "7"}}), 0); },
         "insert into T(a,b) values(X'00FF',7);"},
        {[](InstanceDataManager& m) {
             // The fourth argument of the first condition, " and ", is placed between it and the
             // next one, and operators are copied with their own spaces: "ID=1 and b > 0".
             return m.updateITableData(rowOf("T", {{"a", 2, "x"}, {"b", 1, "3"}}),
                                       {condition("ID", "=", "1", " and "), condition("b", " > ", "0")});
         },
         "UPDATE  T  SET a='x',b=3  where ID=1 and b > 0;"},
        {[](InstanceDataManager& m) { return m.updateITableData(rowOf("T", {}), {}); }, "UPDATE  T  SET ;"},
        {[](InstanceDataManager& m) { return m.deleteITableDataAll("T"); }, "delete from T ;"},
        {[](InstanceDataManager& m) { return m.deleteITableDataByCondition("T", {condition("a", "=", "'x'")}); },
         "delete from T  where a='x';"},
        {[](InstanceDataManager& m) { return m.deleteITableDataByCondition("T", {}); }, "delete from T;"},
        {[](InstanceDataManager& m) { return m.deleteITableDataById("T", -1); }, "delete from T where ID = -1;"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = c.write(*manager_);
        EXPECT_EQ(r.code, 0) << r.msg;
        EXPECT_TRUE(r.msg.empty());
        // Reading the text also takes it out of the batch, otherwise the next case would find this
        // statement in front of its own.
        EXPECT_EQ(pendingText(), c.text);
    }
}

TEST_F(InstanceRowWritesTest, RowsReachTheDatabaseAndNewIdsComeBackInOrder) {
    // Both inserts wait in the same batch until commit() runs them.
    ASSERT_EQ(manager_->addITableData(rowOf("T", {{"a", 2, "中'文"}, {"b", 1, "5"}}), 1).code, 0);
    ASSERT_EQ(manager_->addITableData(rowOf("T", {{"a", 2, "b"}, {"b", 1, " "}}), 1).code, 0);
    const ResultMsg added = commit();
    EXPECT_EQ(added.code, 0);
    // One id per insert, in the order of the calls. The id query reads from T, so without
    // "distinct" it would return a line for every row of the table: after the second insert "2;"
    // would come twice.
    EXPECT_EQ(added.msg, "1;2;");
    // Text values are stored as UTF-8.
    EXPECT_EQ(select("select a, b from T where ID = 1;"), "\xE4\xB8\xAD'\xE6\x96\x87;5;");
    // The blank number of the second row was stored as NULL, not as 0 or as an empty text.
    EXPECT_EQ(select("select b is null from T where ID = 2;"), "1;");

    ASSERT_EQ(manager_->updateITableData(rowOf("T", {{"b", 1, "9"}}), {condition("ID", "=", "2")}).code, 0);
    ASSERT_EQ(commit().code, 0);
    // The condition on ID limits the update to the second row; the first keeps its 5.
    EXPECT_EQ(select("select b from T order by ID;"), "5;9;");

    ASSERT_EQ(manager_->deleteITableDataById("T", 1).code, 0);
    ASSERT_EQ(commit().code, 0);
    // Deleting by id leaves the other row in place with its id unchanged.
    EXPECT_EQ(select("select ID from T;"), "2;");
    ASSERT_EQ(manager_->deleteITableDataAll("T").code, 0);
    ASSERT_EQ(commit().code, 0);
    EXPECT_EQ(select("select count(*) from T;"), "0;");
}

TEST_F(InstanceRowWritesTest, InputThatWouldChangeTheStatementIsRefusedAndNothingAppended) {
    // Put unquoted into a values list, this would end the insert and start a statement of its own.
    const std::string injection = "1); drop table T; --";
    struct Case {
        std::function<ResultMsg(InstanceDataManager&)> write;
        // Only the start is compared, since the message goes on with the refused value.
        std::string messageStart;
    };
    // Several values are near misses: "1e" lacks the digits of its exponent, X'0' has an odd
    // number of hex digits, and 'a' || 'b' is an expression instead of one literal. An empty
    // number is refused in an update, although an insert turns it into null.
    const std::vector<Case> cases = {
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T; drop table T", {{"a", 2, "x"}}), 0); },
         "表名不合法："},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("", {{"a", 2, "x"}}), 0); }, "表名不合法："},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"a) values(1);--", 2, "x"}}), 0); },
         "列名不合法："},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"9a", 1, "1"}}), 0); }, "列名不合法："},
        {[&](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"b", 1, injection}}), 0); },
         "列 b 的值不是一个数值："},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"c", 3, "1e"}}), 0); },
         "列 c 的值不是一个数值："},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"a", 6, "X'0'"}}), 0); },
         "列 a 的值不是一个 SQL 常量："},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{"a", -1, "'a' || 'b'"}}), 0); },
         "列 a 的值不是一个 SQL 常量："},
        {[](InstanceDataManager& m) { return m.updateITableData(rowOf("T", {{"b", 1, ""}}), {}); },
         "列 b 的值不是一个数值："},
        {[&](InstanceDataManager& m) { return m.updateITableData(rowOf("T", {{"b", 3, injection}}), {}); },
         "列 b 的值不是一个数值："},
        {[](InstanceDataManager& m) { return m.deleteITableDataAll("T;drop table T"); }, "表名不合法："},
        {[](InstanceDataManager& m) { return m.deleteITableDataByCondition("(select 1)", {}); }, "表名不合法："},
        {[](InstanceDataManager& m) { return m.deleteITableDataById("T where 1=1 or ID", 1); }, "表名不合法："},
        // A zero byte would cut the text short on its way to the database.
        {[](InstanceDataManager& m) {
             // The explicit length keeps the bytes behind the zero; built from the plain literal,
             // the string would end at "x" and the case would test nothing.
             return m.addITableData(rowOf("T", {{"a", 2, std::string("x\0'); drop table T; --", 21)}}), 0);
         },
         "列 a 的值含有零字节，不能使用"},
        {[](InstanceDataManager& m) { return m.updateITableData(rowOf("T", {{"a", 6, std::string("'x\0'", 4)}}), {}); },
         "列 a 的值含有零字节，不能使用"},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf(std::string("T\0x", 3), {{"a", 2, "x"}}), 0); },
         "表名含有零字节，不能使用"},
        {[](InstanceDataManager& m) { return m.addITableData(rowOf("T", {{std::string("a\0", 2), 2, "x"}}), 0); },
         "列名含有零字节，不能使用"},
        {[](InstanceDataManager& m) {
             // The zero byte sits in the value of the condition, and the message names the
             // condition, even though the column being set is in order.
             return m.updateITableData(rowOf("T", {{"a", 2, "x"}}), {condition("a", "=", std::string("'y\0'", 4))});
         },
         "条件含有零字节，不能使用"},
        {[](InstanceDataManager& m) {
             return m.deleteITableDataByCondition("T", {condition("ID", "=", std::string("1\0 or 1=1", 10))});
         },
         "条件含有零字节，不能使用"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = c.write(*manager_);
        EXPECT_EQ(r.code, 1);
        // compare() from position 0 also works when the message is shorter than the expected
        // start: it then returns a nonzero value and the check fails.
        EXPECT_EQ(r.msg.compare(0, c.messageStart.size(), c.messageStart), 0) << r.msg;
        EXPECT_EQ(pendingText(), "") << "nothing may be appended";
    }
    // The table outlived all cases, including those whose text asks to drop it.
    EXPECT_EQ(select("select count(*) from sqlite_master where name = 'T';"), "1;");
}

TEST_F(InstanceRowWritesTest, ValuesThatAreOneLiteralPassAsGiven) {
    // The accepted forms include signs, hex numbers, a fraction without a leading digit and
    // doubled quotes. Keywords such as NULL, TRUE and CURRENT_TIME count in any case, also for
    // columns of a number kind, and spaces around a literal do no harm.
    const std::vector<Column> accepted = {
        {"b", 1, "-12"}, {"b", 1, "+0x1F"}, {"c", 3, "1.5e-3"}, {"c", 3, ".5"}, {"b", 1, "NULL"},
        {"a", -1, "'it''s'"}, {"a", 5, "x'0a0B'"}, {"a", 4, " null "}, {"a", 6, "3"},
        {"b", 1, "TRUE"}, {"c", 3, "false"}, {"a", -1, "Current_Timestamp"}, {"a", 6, " current_date "},
        {"b", 1, "CURRENT_TIME"},
    };
    for (const Column& c : accepted) {
        const ResultMsg r = manager_->addITableData(rowOf("T", {c}), 0);
        EXPECT_EQ(r.code, 0) << c.value << ": " << r.msg;
        // The value appears exactly as given, so " null " yields "values( null );".
        EXPECT_EQ(pendingText(), "insert into T(" + c.name + ") values(" + c.value + ");");
    }
}

TEST_F(InstanceRowWritesTest, RowBeyondItsCapacityIsRefused) {
    ITableData row = rowOf("T", {{"b", 1, "1"}});
    // Only the count is raised; the arrays stay as they are. Both calls have to refuse the row by
    // its count, before any entry beyond the capacity is read.
    row.columnCount = ITableData::MaxColumns + 1;
    EXPECT_EQ(manager_->addITableData(row, 0).code, 1);
    EXPECT_EQ(manager_->updateITableData(row, {}).code, 1);
    EXPECT_EQ(pendingText(), "");

    // The limit itself is allowed: a row with exactly MaxColumns entries passes. The names may
    // repeat, so "b" serves for all of them.
    ITableData full;
    full.tableName = "T";
    full.columnCount = ITableData::MaxColumns;
    for (int i = 0; i < ITableData::MaxColumns; ++i) {
        full.columnNames[i] = "b";
        full.columnTypes[i] = 1;
        full.columnValues[i] = "1";
    }
    EXPECT_EQ(manager_->addITableData(full, 0).code, 0);
    commit();
}

TEST_F(InstanceRowWritesTest, WithoutASessionNothingIsAppendedAndOnlyTheBeginIsLogged) {
    InstanceDataManager orphan(nullptr, 0);
    // Every kind of write is called once, and all of them report the missing session by message
    // with code 0.
    const std::vector<ResultMsg> results = {
        orphan.addITableData(rowOf("T", {{"a", 2, "x"}}), 1),
        orphan.updateITableData(rowOf("T", {{"a", 2, "x"}}), {}),
        orphan.deleteITableDataAll("T"),
        orphan.deleteITableDataByCondition("T", {}),
        orphan.deleteITableDataById("T", 1),
    };
    for (const ResultMsg& r : results) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    // The orphan's calls left nothing in the batch of the fixture's own session either.
    EXPECT_EQ(pendingText(), "");

    ASSERT_EQ(manager_->addITableData(rowOf("T", {{"a", 2, "x"}}), 0).code, 0);
    commit();
    const std::string log = cvntest::readProcessLog();
    // The orphan's and the manager's.
    EXPECT_EQ(cvntest::linesWith(log, "[DEBUG] RUN: InstanceDataManager::addITableData()"), 2);
    // Two calls began but one finished: without a session the method returns before it logs its
    // end. The counts hold only if the log has no other addITableData() calls in it.
    EXPECT_EQ(cvntest::linesWith(log, "[DEBUG] RUN_END: InstanceDataManager::addITableData()"), 1);
}
