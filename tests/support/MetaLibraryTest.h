#ifndef TESTS_SUPPORT_METALIBRARYTEST_H
#define TESTS_SUPPORT_METALIBRARYTEST_H

// Header only: the support library is built without the library's include path.

#include "CVNCommonTools/ResultMsg.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "support/ProcessLogTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cvntest {

// A service, a session on the metadata library "./CVNConfig.cvn" of the
// temporary working folder with every table of the library, and a metadata
// manager on that session.
class MetaLibraryTest : public FreshProcessLogTest {
protected:
    void SetUp() override {
        FreshProcessLogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        service_ = std::make_unique<CorvaneSpace::CVNService>();
        ASSERT_EQ(service_->createSession("./CVNConfig.cvn", session_).code, 0);
        manager_ = std::make_unique<CorvaneSpace::MetaDataManager>(session_);
        const CorvaneSpace::ResultMsg created = echoed([this] { return manager_->createMetaDataDBTables(); });
        ASSERT_EQ(created.code, 0) << created.msg;
    }

    void TearDown() override {
        manager_.reset();
        delete session_;
        session_ = nullptr;
        service_.reset();
        FreshProcessLogTest::TearDown();
    }

    // Commits the session; echo_ receives what the commit printed.
    CorvaneSpace::ResultMsg commit() {
        testing::internal::CaptureStdout();
        CorvaneSpace::ResultMsg result = session_->commit();
        echo_ = testing::internal::GetCapturedStdout();
        return result;
    }

    // Calls an operation that may commit; echo_ receives what it printed.
    template <typename Operation>
    CorvaneSpace::ResultMsg echoed(Operation operation) {
        testing::internal::CaptureStdout();
        CorvaneSpace::ResultMsg result = operation();
        echo_ = testing::internal::GetCapturedStdout();
        return result;
    }

    // Runs sql at once (with whatever is pending) and returns the selected
    // values ("v1;v2;").
    std::string select(const std::string& sql) {
        session_->addSqlStr(sql);
        return commit().msg;
    }

    // Runs sql at once and expects it to succeed.
    void run(const std::string& sql) {
        session_->addSqlStr(sql);
        const CorvaneSpace::ResultMsg result = commit();
        ASSERT_EQ(result.code, 0) << result.msg;
    }

    std::unique_ptr<CorvaneSpace::CVNService> service_;
    CorvaneSpace::CVNSession* session_ = nullptr;
    std::unique_ptr<CorvaneSpace::MetaDataManager> manager_;
    std::string echo_;
};

}  // namespace cvntest

#endif
