#ifndef TESTS_SUPPORT_INSTANCEDATABASETEST_H
#define TESTS_SUPPORT_INSTANCEDATABASETEST_H

// Header only: the support library does not link the library's objects, the
// tests that include this do.

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"
#include "support/MetaLibraryRows.h"
#include "support/ProcessLogTest.h"

#include <memory>
#include <string>

namespace cvntest {

// A service and a session on its metadata library ("./CVNConfig.cvn" in the
// temporary working folder) with the library's tables, ready for
// definitions written through rows() and for instance databases made from
// them.
class InstanceDatabaseTest : public FreshProcessLogTest {
protected:
    void SetUp() override {
        FreshProcessLogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        service_ = std::make_unique<CorvaneSpace::CVNService>();
        ASSERT_EQ(service_->createSession("./CVNConfig.cvn", metaSession_).code, 0);
        CorvaneSpace::MetaDataManager meta(metaSession_);
        testing::internal::CaptureStdout();
        const CorvaneSpace::ResultMsg made = meta.createMetaDataDBTables();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(made.code, 0) << made.msg;
        rows_ = std::make_unique<MetaLibraryRows>(metaSession_);
    }

    void TearDown() override {
        rows_.reset();
        delete metaSession_;
        service_.reset();
        FreshProcessLogTest::TearDown();
    }

    MetaLibraryRows& rows() { return *rows_; }

    // Creates the instance database of a model version at path through a
    // manager on the metadata library and returns the open session on it
    // (null on failure, with a test failure).
    CorvaneSpace::CVNSession* createInstance(const std::string& name, int version, const std::string& path) {
        CorvaneSpace::IEntityModel info;
        info.name = name;
        info.version = version;
        info.location = path;
        CorvaneSpace::InstanceDataManager creator(metaSession_, 0);
        CorvaneSpace::CVNSession* session = nullptr;
        testing::internal::CaptureStdout();
        const CorvaneSpace::ResultMsg made = creator.createEntityModelInstance_Create(info, session, 1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(made.code, 0) << made.msg;
        EXPECT_NE(session, nullptr);
        return session;
    }

    std::unique_ptr<CorvaneSpace::CVNService> service_;
    CorvaneSpace::CVNSession* metaSession_ = nullptr;
    std::unique_ptr<MetaLibraryRows> rows_;
};

}  // namespace cvntest

#endif
