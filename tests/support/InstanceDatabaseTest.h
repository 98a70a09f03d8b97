#ifndef TESTS_SUPPORT_INSTANCEDATABASETEST_H
#define TESTS_SUPPORT_INSTANCEDATABASETEST_H

#include "CVNCommonTools/ResultMsg.h"
#include "service/CVNSession.h"
#include "support/MetaLibraryTest.h"

#include <memory>
#include <string>

namespace cvntest {

// The metadata library of MetaLibraryTest, ready for definitions written
// through rows() and for instance databases made from them. session_ is the
// library's session; instSession_ is for the instance database a test opens.
class InstanceDatabaseTest : public MetaLibraryTest {
protected:
    void TearDown() override;

    // Creates the instance database of a model version at path through a
    // manager on the metadata library and returns the open session on it
    // (null on failure, with a test failure).
    CorvaneSpace::CVNSession* createInstance(const std::string& name, int version, const std::string& path);

    // Commits sql on the instance database, its echo kept from the output.
    CorvaneSpace::ResultMsg runInInstance(const std::string& sql) { return commitQuietly(instSession_.get(), sql); }

    std::unique_ptr<CorvaneSpace::CVNSession> instSession_;
};

}  // namespace cvntest

#endif
