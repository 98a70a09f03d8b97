/*
 * Creates model instance databases for tests and lets go of the instance session before the base
 * fixture tears down.
 */
#include "support/InstanceDatabaseTest.h"

#include "service/InstanceDataManager.h"
#include "service/records/InstanceRecords.h"

#include <gtest/gtest.h>

namespace cvntest {

void InstanceDatabaseTest::TearDown() {
    instSession_.reset();
    MetaLibraryTest::TearDown();
}

CorvaneSpace::CVNSession* InstanceDatabaseTest::createInstance(const std::string& name, int version,
                                                               const std::string& path) {
    CorvaneSpace::IEntityModel info;
    info.name = name;
    info.version = version;
    info.location = path;
    CorvaneSpace::InstanceDataManager creator(session_, 0);
    CorvaneSpace::CVNSession* session = nullptr;
    std::string printed;
    // What the creation prints is captured and dropped.
    const CorvaneSpace::ResultMsg made =
        capturingStdout([&] { return creator.createEntityModelInstance_Create(info, session, 1); }, printed);
    // ASSERT macros need a void function, so a failed creation is recorded and session, possibly
    // null, is returned all the same.
    EXPECT_EQ(made.code, 0) << made.msg;
    EXPECT_NE(session, nullptr);
    return session;
}

}  // namespace cvntest
