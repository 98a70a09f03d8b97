/*
 * Checks how rows are read from SQLite: next() has to come before the getters, a getter with
 * nothing to read answers zero or an empty string, and status() tells a normal end from a failure.
 * The fixture opens the database first and then creates one statement, which hands out the result
 * sets. Whatever a test does not release goes with the provider in TearDown().
 */
#include "connection/DatabaseFixture.h"
#include "support/DamagedFile.h"

#include <climits>
#include <cstdint>

using namespace CorvaneSpace;

class ResultSetITest : public cvntest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_EQ(conn_->createStatement(stmt_), 0);
        ASSERT_NE(stmt_, nullptr);
    }

    // Runs a query that must succeed and hand out a result set.
    ResultSetI* query(const std::string& sql) {
        stmt_->setSql(sql);
        ResultSetI* rows = nullptr;
        ResultMsg r = stmt_->executeQuery(rows);
        EXPECT_EQ(r.code, 0) << r.msg;
        EXPECT_TRUE(r.msg.empty());
        // An ASSERT needs a void function, so after a failure the null still reaches the caller.
        EXPECT_NE(rows, nullptr) << sql;
        return rows;
    }

    // Belongs to the connection: it goes back through releaseStatement() or is freed with the
    // provider.
    StatementI* stmt_ = nullptr;
};

TEST_F(ResultSetITest, GettersReadColumnsFromOneAndGuardEverythingElse) {
    ResultSetI* rows = query(
        "select 42, 'text', 2.5, null, 9000000000, -9000000000, '12abc', x'00ff'");
    ASSERT_NE(rows, nullptr);
    // No current row yet.
    EXPECT_EQ(rows->getInt(1), 0);
    EXPECT_EQ(rows->getInt64(1), 0);
    EXPECT_EQ(rows->getString(2), "");

    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getInt(1), 42);
    EXPECT_EQ(rows->getString(1), "42");
    EXPECT_EQ(rows->getString(2), "text");
    EXPECT_DOUBLE_EQ(rows->getDouble(3), 2.5);
    EXPECT_EQ(rows->getInt(4), 0);
    EXPECT_EQ(rows->getString(4), "");
    EXPECT_EQ(rows->getDouble(4), 0.0);
    // 9000000000 does not fit an int; cutting it to 32 bits would give 410065408, so the limit
    // shows that the value is clamped.
    EXPECT_EQ(rows->getInt(5), INT_MAX);
    EXPECT_EQ(rows->getInt(6), INT_MIN);
    // SQLite converts text by its leading number, and the letters after it are dropped.
    EXPECT_EQ(rows->getInt(7), 12);
    // The 64-bit getter gives what the int getter clamps.
    EXPECT_EQ(rows->getInt64(1), 42);
    EXPECT_EQ(rows->getInt64(4), 0);
    EXPECT_EQ(rows->getInt64(5), INT64_C(9000000000));
    EXPECT_EQ(rows->getInt64(6), INT64_C(-9000000000));
    EXPECT_EQ(rows->getInt64(7), 12);
    // The length is given because the blob starts with a zero byte, where a plain literal would
    // already end.
    EXPECT_EQ(rows->getString(8), std::string("\0\xff", 2));
    // Eight columns are selected and counted from one, so 0 and 9 are the nearest numbers outside.
    for (int column : {0, -1, 9, INT_MAX, INT_MIN}) {
        EXPECT_EQ(rows->getInt(column), 0) << column;
        EXPECT_EQ(rows->getInt64(column), 0) << column;
        EXPECT_EQ(rows->getString(column), "") << column;
        EXPECT_EQ(rows->getDouble(column), 0.0) << column;
    }
    EXPECT_FALSE(rows->next());
    EXPECT_EQ(rows->getInt(1), 0);  // past the end
    EXPECT_EQ(rows->getInt64(5), 0);
    stmt_->releaseResultSet(rows);
    EXPECT_EQ(rows, nullptr);

    ResultSetI* ends = query("select 9223372036854775807, -9223372036854775808, 4294967297");
    ASSERT_NE(ends, nullptr);
    ASSERT_TRUE(ends->next());
    EXPECT_EQ(ends->getInt64(1), INT64_MAX);
    EXPECT_EQ(ends->getInt64(2), INT64_MIN);
    EXPECT_EQ(ends->getInt64(3), INT64_C(4294967297));
    // 4294967297 is 2^32 + 1, which plain truncation would turn into a believable 1.
    EXPECT_EQ(ends->getInt(3), INT_MAX);
}

TEST_F(ResultSetITest, NextStaysFalseOnceTheRowsHaveEnded) {
    exec("create table t(a); insert into t values(1);");
    ResultSetI* rows = query("select a from t");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getInt(1), 1);
    EXPECT_FALSE(rows->next());
    EXPECT_FALSE(rows->next());  // stepping again would run the query anew
    EXPECT_FALSE(rows->next());

    ResultSetI* empty = query("select a from t where a > 5 ; ");
    ASSERT_NE(empty, nullptr);  // no rows is still a result set
    EXPECT_FALSE(empty->next());
    EXPECT_FALSE(empty->next());
}

TEST_F(ResultSetITest, AFailureWhileReadingTheRowsIsKeptAfterTheRowsEnd) {
    // The smallest 64-bit integer has no positive counterpart, so abs() fails on the second row
    // only, after the first has been read.
    exec("create table t(a); insert into t values(1); insert into t values(-9223372036854775808);");
    ResultSetI* rows = query("select abs(a) from t order by rowid");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->getInt(1), 1);
    EXPECT_EQ(rows->status().code, 0);
    EXPECT_FALSE(rows->next());  // the second row's value overflows
    // Neither another next() nor reading the status may clear the error or start the query again.
    for (int again = 0; again < 2; ++again) {
        EXPECT_FALSE(rows->next());
        const ResultMsg status = rows->status();
        EXPECT_EQ(status.code, 1);
        EXPECT_EQ(status.msg, "integer overflow");
    }

    // The filter keeps the overflowing row out, so this end is a normal one.
    ResultSetI* ended = query("select a from t where a > 0");
    ASSERT_NE(ended, nullptr);
    ASSERT_TRUE(ended->next());
    EXPECT_FALSE(ended->next());
    EXPECT_EQ(ended->status().code, 0);
    EXPECT_TRUE(ended->status().msg.empty());
}

TEST_F(ResultSetITest, ADamagedPageEndsTheRowsWithTheCorruptionKept) {
    // Enough rows to spread the table over many pages, so that damage in the middle leaves
    // readable rows ahead of it.
    exec("create table t(a, b);" + cvntest::withNumbersUpTo(20000) + "insert into t select i, 'row ' || i from n;");
    ASSERT_TRUE(cvntest::writeDamagedCopy("test.db", "damaged.db", cvntest::pageCountOf("test.db") / 2));

    ConnProviderSqlite provider("damaged.db");
    ConnectionI* conn = nullptr;
    ASSERT_EQ(provider.createConnection(conn), 0);  // the schema page is intact
    StatementI* stmt = nullptr;
    ASSERT_EQ(conn->createStatement(stmt), 0);
    stmt->setSql("select a, b from t");
    ResultSetI* rows = nullptr;
    ASSERT_EQ(stmt->executeQuery(rows).code, 0);
    ASSERT_NE(rows, nullptr);
    int read = 0;
    while (rows->next()) {
        ++read;
    }
    EXPECT_GT(read, 0);
    EXPECT_LT(read, 20000);
    // The loop ends the same way for damage as for the last row; only the status tells them apart.
    const ResultMsg status = rows->status();
    EXPECT_EQ(status.code, 11);
    EXPECT_EQ(status.msg, "database disk image is malformed");
}

TEST_F(ResultSetITest, QueryRunsExactlyOneStatement) {
    exec("create table t(a);");
    struct Case {
        const char* sql;
        int code;
        bool rows;
    };
    // Text without a statement succeeds but leaves the result set null, so code 0 alone does not
    // promise rows.
    const Case cases[] = {
        {"select 1", 0, true},
        {"select 1;;  -- a comment", 0, true},
        {"", 0, false},
        {"   ", 0, false},
        {"insert into t values(1); select 1", 1, false},  // refused before anything runs
        {"select 1; garbage", 1, false},
        {"select * from missing", 1, false},
        {"select abs(-9223372036854775808)", 1, false},  // fails while running
    };
    for (const Case& c : cases) {
        stmt_->setSql(c.sql);
        ResultSetI* rows = nullptr;
        ResultMsg r = stmt_->executeQuery(rows);
        EXPECT_EQ(r.code, c.code) << c.sql << ": " << r.msg;
        EXPECT_EQ(rows != nullptr, c.rows) << c.sql;
        EXPECT_EQ(r.msg.empty(), c.code == 0) << c.sql;
        // In the cases without rows this passes null, which is allowed.
        stmt_->releaseResultSet(rows);
    }
    // The insert in front of a second statement must have left no row behind.
    EXPECT_EQ(exec("select count(*) from t;"), "0;");

    // 23 counts the 8 characters of the select, the zero byte and the 14 after it. The whole text
    // is refused rather than cut at the zero byte and run as "select 1".
    stmt_->setSql(std::string("select 1\0;delete from t", 23));
    ResultSetI* rows = nullptr;
    EXPECT_EQ(stmt_->executeQuery(rows).code, 21);
    EXPECT_EQ(rows, nullptr);
}

TEST_F(ResultSetITest, ResultSetsOfOneStatementLiveSideBySideUntilReleased) {
    exec("create table t(a); insert into t values(1); insert into t values(2);");
    // The second query sets new SQL on the same statement while the first result set is still
    // open; each keeps its own position.
    ResultSetI* first = query("select a from t order by a");
    ResultSetI* second = query("select a from t order by a desc");
    ASSERT_TRUE(first->next());
    ASSERT_TRUE(second->next());
    EXPECT_EQ(first->getInt(1), 1);
    EXPECT_EQ(second->getInt(1), 2);

    ResultSetI* none = nullptr;
    stmt_->releaseResultSet(none);
    stmt_->releaseResultSet(first);
    EXPECT_EQ(first, nullptr);
    ASSERT_TRUE(second->next());
    EXPECT_EQ(second->getInt(1), 1);
    // The statement goes back with a result set still open; it is freed too.
    conn_->releaseStatement(stmt_);
    conn_->releaseStatement(nullptr);
    // Unlike releaseResultSet(), releaseStatement() also accepts a literal nullptr and so cannot
    // clear the caller's pointer.
    stmt_ = nullptr;
    EXPECT_EQ(exec("insert into t values(3); select count(*) from t;"), "3;");
}
