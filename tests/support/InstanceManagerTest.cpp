/*
 * Builds the manager on the session once the base set-up has succeeded, and destroys it before
 * that session goes.
 */
#include "support/InstanceManagerTest.h"

namespace cvntest {

void InstanceManagerTest::SetUp() {
    SessionTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    manager_ = std::make_unique<CorvaneSpace::InstanceDataManager>(session_, 0);
}

void InstanceManagerTest::TearDown() {
    manager_.reset();
    SessionTest::TearDown();
}

}  // namespace cvntest
