/*
 * Runs transaction scopes against a real SQLite file, where a statement inside an open scope
 * commits only as far as that scope. The scope's end undoes those commits unless commit() came
 * first, and a scope that could not begin keeps its reason in beginResult(). A second writer on
 * the same file shows when the write lock is held: its insert either goes through or comes back as
 * SQLITE_BUSY.
 */
#include "service/internal/TransactionScope.h"

#include "support/LibraryWriter.h"
#include "support/SessionTest.h"
#include "support/StatementHook.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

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
    EXPECT_EQ(run("select a from t order by a;").msg, "1;3;");
}

TEST_F(TransactionScopeTest, AnImmediateScopeHoldsTheWriteLockFromItsStart) {
    cvntest::StatementHook hook;
    cvntest::LibraryWriter other(hook, "scope.db");
    ASSERT_TRUE(other.isOpen());
    // The other writer runs on this same thread, so waiting for the lock could never see it
    // released.
    other.failWhenBusy();
    const auto otherWrites = [&other] {
        return cvntest::commitQuietly(&other.session(), "insert into t values(9);").code;
    };
    {
        // This scope ends uncommitted, yet the other writer's 9 stays, being no part of it.
        TransactionScope plain(session_);
        ASSERT_TRUE(plain.isOpen());
        EXPECT_EQ(otherWrites(), 0) << "a plain scope locks nothing before its first statement";
    }
    {
        TransactionScope scope(session_, TransactionScope::Begin::Immediate);
        ASSERT_TRUE(scope.isOpen());
        EXPECT_EQ(otherWrites(), SQLITE_BUSY);
        TransactionScope theirs(&other.session(), TransactionScope::Begin::Immediate);
        EXPECT_FALSE(theirs.isOpen());
        EXPECT_EQ(theirs.beginResult().code, SQLITE_BUSY);
        EXPECT_EQ(theirs.beginResult().msg, "database is locked");
        {
            // Inside it, an immediate scope is a savepoint like any other.
            TransactionScope inner(session_, TransactionScope::Begin::Immediate);
            ASSERT_TRUE(inner.isOpen());
            EXPECT_EQ(run("insert into t values(1);").code, 0);
        }
        EXPECT_EQ(run("insert into t values(2);").code, 0);
        EXPECT_EQ(scope.commit().code, 0);
    }
    EXPECT_EQ(otherWrites(), 0);
    // Both 9s come from the other writer, one before and one after the immediate scope, as its
    // insert in between was refused. The 1 went with the uncommitted inner scope, while the 2
    // belongs to the committed outer one.
    EXPECT_EQ(run("select a from t order by a;").msg, "2;9;9;");
}

TEST_F(TransactionScopeTest, NoSessionOpensNoScope) {
    TransactionScope scope(nullptr);
    EXPECT_FALSE(scope.isOpen());
    EXPECT_EQ(scope.beginResult().code, 1);
    EXPECT_EQ(scope.commit().code, 1);
}
