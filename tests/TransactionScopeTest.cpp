/*
 * Checks that statements run inside a transaction scope are kept only if commit() is called before
 * the scope ends. The scope and run() work on the same session, so the inner braces matter: the
 * scope's destructor has to run before the table is read again.
 */
#include "service/internal/TransactionScope.h"

#include "support/SessionTest.h"

#include <gtest/gtest.h>

using namespace CorvaneSpace;

// A session on "scope.db" with a table t(a).
class TransactionScopeTest : public cvntest::SessionTest {
protected:
    TransactionScopeTest() : SessionTest("scope.db", "create table t(a integer);") {}
};

TEST_F(TransactionScopeTest, CommitsInsideTheScopeStandOrFallTogether) {
    {
        TransactionScope scope(session_);
        ASSERT_TRUE(scope.isOpen());
        EXPECT_EQ(run("insert into t values(1);").code, 0);
        EXPECT_EQ(run("insert into t values(2);").code, 0);
        // Leaving without commit() undoes both commits.
    }
    EXPECT_EQ(run("select count(*) from t;").msg, "0;");

    {
        TransactionScope scope(session_);
        EXPECT_EQ(run("insert into t values(1);").code, 0);
        EXPECT_NE(run("insert into missing values(2);").code, 0);  // only its own savepoint is undone
        EXPECT_EQ(run("insert into t values(3);").code, 0);
        EXPECT_EQ(scope.commit().code, 0);
        EXPECT_EQ(scope.commit().code, 1);  // nothing open any more
    }
    // Rows 1 and 3 remain, so the failed insert neither ended the scope nor undid the row before
    // it.
    EXPECT_EQ(run("select a from t order by a;").msg, "1;3;");
}

TEST_F(TransactionScopeTest, NoSessionOpensNoScope) {
    TransactionScope scope(nullptr);
    EXPECT_FALSE(scope.isOpen());
    // The failure is reported through results, so a caller has to check isOpen() before counting
    // on the undo.
    EXPECT_EQ(scope.beginResult().code, 1);
    EXPECT_EQ(scope.commit().code, 1);
}
