#ifndef TESTS_SUPPORT_METALIBRARYTEST_H
#define TESTS_SUPPORT_METALIBRARYTEST_H

#include "CVNCommonTools/StringHelper.h"
#include "service/MetaDataManager.h"
#include "support/MetaLibraryRows.h"
#include "support/SessionTest.h"

#include <memory>
#include <string>

namespace cvntest {

// The session of SessionTest on the metadata library "./CVNConfig.cvn" of the
// temporary working folder, with every table of the library, a metadata
// manager on it, and rows() to write definitions with plain SQL.
class MetaLibraryTest : public SessionTest {
protected:
    MetaLibraryTest() : SessionTest("./CVNConfig.cvn") {}

    void SetUp() override;
    void TearDown() override;

    MetaLibraryRows& rows() { return *rows_; }

    static std::string num(int value) { return CorvaneSpace::StringHelper::int2String(value); }

    std::unique_ptr<CorvaneSpace::MetaDataManager> manager_;
    std::unique_ptr<MetaLibraryRows> rows_;
};

}  // namespace cvntest

#endif
