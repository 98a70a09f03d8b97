#ifndef TESTS_SUPPORT_INSTANCEMANAGERTEST_H
#define TESTS_SUPPORT_INSTANCEMANAGERTEST_H

#include "service/InstanceDataManager.h"
#include "support/SessionTest.h"

#include <memory>
#include <string>
#include <utility>

namespace cvntest {

// A session on a database file (see SessionTest) with an instance data
// manager on it whose metadata cache is not loaded: the tables it works on
// are made with plain SQL or by the manager itself.
class InstanceManagerTest : public SessionTest {
protected:
    explicit InstanceManagerTest(std::string path, std::string setUpSql = "")
        : SessionTest(std::move(path), std::move(setUpSql)) {}

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CorvaneSpace::InstanceDataManager> manager_;
};

}  // namespace cvntest

#endif
