/*
 * Drives one SQLite connection with batches of SQL and nested transaction scopes, and checks the
 * codes and texts that come back. Every test starts with an empty table t in a fresh database
 * file. Changes go through exec() or conn_->execute(); committed() then reads the same file
 * through a second connection, which tells what was published from what only the open transaction
 * sees. Code 0 means success.
 */
#include "connection/DatabaseFixture.h"

using namespace CorvaneSpace;

class ConnectionITest : public cvntest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Column a is the rowid itself, so a repeated value fails as a UNIQUE conflict; b takes
        // any type.
        exec("create table t(a integer primary key, b);");
    }
};

TEST_F(ConnectionITest, BatchReturnsEveryValueOfEveryRowAsText) {
    struct Case {
        const char* batch;
        const char* values;
    };
    // Each value is followed by ";" and null gives an empty value, hence "1;;x;". All cases share
    // one t, so their order matters: the first adds rows 1 and 2, the fourth adds row 3, and the
    // last counts 3.
    const Case cases[] = {
        {"insert into t(a) values(1);insert into t(a) values(2);select a from t;", "1;2;"},
        {"select 1, null, 'x';", "1;;x;"},
        {"select 2.5; select 'it''s';", "2.5;it's;"},
        {"insert into t values(3, 'c');", ""},
        {"", ""},
        {"  ;  -- nothing but a comment\n ", ""},
        {"select a from t where a > 100;", ""},
        {"select count(*) from t", "3;"},  // the last statement needs no ";"
    };
    for (const Case& c : cases) {
        ResultMsg r = conn_->execute(c.batch);
        EXPECT_EQ(r.code, 0) << c.batch << ": " << r.msg;
        EXPECT_EQ(r.msg, c.values) << c.batch;
    }
}

TEST_F(ConnectionITest, FirstFailureStopsTheBatchWithSqlitesPrimaryCode) {
    ResultMsg r = conn_->execute(
        "insert into t(a) values(1);insert into missing values(2);insert into t(a) values(3);");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "no such table: missing");
    EXPECT_EQ(exec("select a from t;"), "1;");  // what ran before stays; nothing after ran

    // Row 1 survived the failed batch, so inserting it again conflicts.
    r = conn_->execute("insert into t(a) values(1);");
    EXPECT_EQ(r.code, 19);  // SQLITE_CONSTRAINT, not an extended code
    EXPECT_NE(r.msg.find("UNIQUE constraint failed"), std::string::npos) << r.msg;
}

TEST_F(ConnectionITest, BatchWithAZeroByteIsRefusedBeforeAnythingRuns) {
    // The length is passed because a plain literal would end at the zero byte: 27 characters, the
    // zero and 27 more make 55.
    const std::string batch("insert into t(a) values(1);\0insert into t(a) values(2);", 55);
    ASSERT_EQ(batch.size(), 55u);
    ResultMsg r = conn_->execute(batch);
    EXPECT_EQ(r.code, 21);
    EXPECT_FALSE(r.msg.empty());
    EXPECT_EQ(exec("select count(*) from t;"), "0;");
}

TEST_F(ConnectionITest, OutermostScopeCommitsOrRollsBack) {
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into t(a) values(1);");
    EXPECT_EQ(committed("select count(*) from t;"), "0;");
    ASSERT_EQ(conn_->commit().code, 0);
    EXPECT_EQ(committed("select a from t;"), "1;");

    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into t(a) values(2);");
    ASSERT_EQ(conn_->rollback().code, 0);
    EXPECT_EQ(exec("select a from t;"), "1;");

    EXPECT_EQ(conn_->commit().code, 1);  // no scope open
    EXPECT_EQ(conn_->rollback().code, 1);
}

TEST_F(ConnectionITest, InnerScopesAreSavepointsOfTheOuterOne) {
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into t(a) values(1);");
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into t(a) values(2);");
    ASSERT_EQ(conn_->rollback().code, 0);  // undoes 2 only
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into t(a) values(3);");
    ASSERT_EQ(conn_->commit().code, 0);  // 3 now belongs to the outer scope
    // Committing the inner scope published nothing: the second connection still counts 0, while
    // this one sees 1 and 3.
    EXPECT_EQ(committed("select count(*) from t;"), "0;");
    EXPECT_EQ(exec("select a from t;"), "1;3;");
    ASSERT_EQ(conn_->rollback().code, 0);  // and goes with it
    EXPECT_EQ(exec("select count(*) from t;"), "0;");

    // The scopes are all closed: a new outermost one starts cleanly.
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into t(a) values(4);");
    ASSERT_EQ(conn_->commit().code, 0);
    EXPECT_EQ(committed("select a from t;"), "4;");
}

TEST_F(ConnectionITest, FailedCommitLeavesTheScopeOpenForItsRollback) {
    exec("pragma foreign_keys = on;"
         "create table child(p references t(a) deferrable initially deferred);");
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into child values(99);");  // checked only at COMMIT
    ResultMsg r = conn_->commit();
    EXPECT_EQ(r.code, 19);
    EXPECT_NE(r.msg.find("FOREIGN KEY"), std::string::npos) << r.msg;
    ASSERT_EQ(conn_->rollback().code, 0);
    EXPECT_EQ(exec("select count(*) from child;"), "0;");
    EXPECT_EQ(conn_->rollback().code, 1);  // that closed the scope
}

TEST_F(ConnectionITest, TransactionThatSqliteEndedByItselfIsNotReopened) {
    exec("insert into t(a) values(1);");
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    exec("insert into t(a) values(2);");
    // OR ROLLBACK ends the whole transaction on a conflict.
    EXPECT_EQ(conn_->execute("insert or rollback into t(a) values(1);").code, 19);
    EXPECT_NE(conn_->beginTransaction().code, 0);  // a savepoint would commit on its own
    exec("insert into t(a) values(5);");           // runs outside any scope
    // The scope still counts as open although its transaction is gone: commit() fails, one
    // rollback() closes it, and the next finds none. Row 5 was committed on its own and stays; row
    // 2 is lost.
    EXPECT_NE(conn_->commit().code, 0);
    EXPECT_EQ(conn_->rollback().code, 0);
    EXPECT_EQ(conn_->rollback().code, 1);
    EXPECT_EQ(exec("select a from t;"), "1;5;");
}
