#include "service/internal/TransactionScope.h"

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "support/ProcessLogTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace CorvaneSpace;

class TransactionScopeTest : public cvntest::FreshProcessLogTest {
protected:
    void SetUp() override {
        FreshProcessLogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        service_ = std::make_unique<CVNService>();
        ASSERT_EQ(service_->createSession("scope.db", session_).code, 0);
        ASSERT_EQ(run("create table t(a integer);").code, 0);
    }

    void TearDown() override {
        delete session_;
        service_.reset();
        FreshProcessLogTest::TearDown();
    }

    ResultMsg run(const std::string& sql) {
        session_->addSqlStr(sql);
        testing::internal::CaptureStdout();
        ResultMsg r = session_->commit();
        testing::internal::GetCapturedStdout();
        return r;
    }

    std::unique_ptr<CVNService> service_;
    CVNSession* session_ = nullptr;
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

TEST_F(TransactionScopeTest, NoSessionOpensNoScope) {
    TransactionScope scope(nullptr);
    EXPECT_FALSE(scope.isOpen());
    EXPECT_EQ(scope.beginResult().code, 1);
    EXPECT_EQ(scope.commit().code, 1);
}
