/*
 * Creates the library's tables through the manager before making the row writer; what the creation
 * prints is captured and dropped.
 */
#include "support/MetaLibraryTest.h"

namespace cvntest {

void MetaLibraryTest::SetUp() {
    SessionTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    manager_ = std::make_unique<CorvaneSpace::MetaDataManager>(session_);
    std::string printed;
    const CorvaneSpace::ResultMsg created =
        capturingStdout([this] { return manager_->createMetaDataDBTables(); }, printed);
    ASSERT_EQ(created.code, 0) << created.msg;
    rows_ = std::make_unique<MetaLibraryRows>(session_);
}

void MetaLibraryTest::TearDown() {
    // Both were made on the session that the base tear-down deletes.
    rows_.reset();
    manager_.reset();
    SessionTest::TearDown();
}

}  // namespace cvntest
