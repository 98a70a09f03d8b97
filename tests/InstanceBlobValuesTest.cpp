/*
 * Writes and reads arrays of doubles in a blob column through InstanceDataManager and checks the
 * returned code and message, the out values and the lines in the process log. The fixture supplies
 * a manager on a small database whose single row is the target of the calls. Covered are the plain
 * round trip, failures reported by the database layer, a manager without a session, and reads that
 * follow a rename, a column removal and a drop of the table on one session.
 */
#include "service/InstanceDataManager.h"

#include "support/InstanceManagerTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaneSpace;

using cvntest::linesWith;

// A session on "blobs.db" with a table B(ID, v blob) holding row 1.
class InstanceBlobValuesTest : public cvntest::InstanceManagerTest {
protected:
    // The inserted row receives ID 1 from the autoincrement key, and the tests address it by that
    // number. Its blob starts as null, so values read later must come from an update.
    InstanceBlobValuesTest()
        : InstanceManagerTest("blobs.db",
                              "create table B(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, v blob);"
                              "insert into B(v) values(null);") {}
};

TEST_F(InstanceBlobValuesTest, ArraysRoundTripWithTwoDebugLinesPerCall) {
    // The values are compared for exact equality after the round trip; 1e300 is far outside the
    // range of a float, so any narrowing on the way would show.
    std::vector<double> values = {1.5, -0.25, 1e300};
    ResultMsg written = manager_->updateIBlobTableData("B", "v", values.data(), 3, 1);
    EXPECT_EQ(written.code, 0);
    EXPECT_TRUE(written.msg.empty());

    double* data = nullptr;
    int count = -1;
    ResultMsg read = manager_->getIBlobTableData("B", "v", 1, data, count);
    EXPECT_EQ(read.code, 0);
    EXPECT_TRUE(read.msg.empty());
    ASSERT_EQ(count, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<double>(data, data + count), values);
    // The read hands over an array allocated with new[], and the caller has to release it.
    delete[] data;

    const std::string log = cvntest::readProcessLog();
    EXPECT_EQ(linesWith(log, "[DEBUG] RUN: InstanceDataManager::updateIBlobTableData()"), 1);
    EXPECT_EQ(linesWith(log, "[DEBUG] RUN_END: InstanceDataManager::updateIBlobTableData()"), 1);
    EXPECT_EQ(linesWith(log, "[DEBUG] RUN: InstanceDataManager::getIBlobTableData()"), 1);
    EXPECT_EQ(linesWith(log, "[DEBUG] RUN_END: InstanceDataManager::getIBlobTableData()"), 1);
    EXPECT_EQ(linesWith(log, "[ERROR]"), 0);
}

TEST_F(InstanceBlobValuesTest, FailuresKeepTheLibrarysCodeWithTheFixedMessage) {
    double value = 2.0;
    ResultMsg written = manager_->updateIBlobTableData("B", "v", &value, 1, 99);  // no such row
    EXPECT_NE(written.code, 0);
    EXPECT_EQ(written.msg, "pStmt->updateIBlobTableData() 失败 !");

    double* data = nullptr;
    // The count starts at an arbitrary 7 to show that a failed read leaves both out values as they
    // were.
    int count = 7;
    ResultMsg read = manager_->getIBlobTableData("B", "missing", 1, data, count);
    EXPECT_NE(read.code, 0);
    EXPECT_EQ(read.msg, "pStmt->getIBlobTableData() 失败 !");
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 7);

    const std::string log = cvntest::readProcessLog();
    // The log line is the method's name followed by the same message the caller receives. RUN_END
    // is expected below as well, so a failed call still closes its pair of debug lines.
    EXPECT_EQ(linesWith(log, "[ERROR] InstanceDataManager::updateIBlobTableData():pStmt->updateIBlobTableData() 失败 !"),
              1);
    EXPECT_EQ(linesWith(log, "[ERROR] InstanceDataManager::getIBlobTableData():pStmt->getIBlobTableData() 失败 !"), 1);
    EXPECT_EQ(linesWith(log, "[DEBUG] RUN_END: InstanceDataManager::updateIBlobTableData()"), 1);
    EXPECT_EQ(linesWith(log, "[DEBUG] RUN_END: InstanceDataManager::getIBlobTableData()"), 1);
}

TEST_F(InstanceBlobValuesTest, WithoutASessionTheOutValuesStayAndOneErrorLineIsWritten) {
    InstanceDataManager orphan(nullptr, 0);
    double* data = nullptr;
    int count = 5;
    ResultMsg read = orphan.getIBlobTableData("B", "v", 1, data, count);
    // The code is 0 even though nothing was read; only the message reveals the missing session, so
    // a caller who looks at the code alone would take this for success.
    EXPECT_EQ(read.code, 0);
    EXPECT_EQ(read.msg, "_pSession = NULL !");
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 5);
    double value = 1.0;
    ResultMsg written = orphan.updateIBlobTableData("B", "v", &value, 1, 1);
    EXPECT_EQ(written.code, 0);
    EXPECT_EQ(written.msg, "_pSession = NULL !");

    const std::string log = cvntest::readProcessLog();
    EXPECT_EQ(linesWith(log, "[ERROR] InstanceDataManager::getIBlobTableData():_pSession = NULL !"), 1);
    EXPECT_EQ(linesWith(log, "[ERROR] InstanceDataManager::updateIBlobTableData():_pSession = NULL !"), 1);
    // Without a session both calls return before their closing debug line, which leaves two RUN
    // lines with no partner.
    EXPECT_EQ(linesWith(log, "RUN_END"), 0);
    EXPECT_EQ(linesWith(log, "[DEBUG] RUN: InstanceDataManager::"), 2);
}

// The manager's own table operations between two reads on one session: a
// renamed table is refused under its old name and found under the new one, a
// rebuilt one is read where its column now stands, a dropped one is refused.
TEST_F(InstanceBlobValuesTest, ReadsFollowTheTableOperationsOfTheSameSession) {
    MNormalColumn w;
    w.innerName = "w";
    w.DataType = 1;
    ASSERT_EQ(echoed([&] { return manager_->addNormalColumnInstance("B", w); }).code, 0);
    std::vector<double> values = {0.5, 8.0};
    ASSERT_EQ(manager_->updateIBlobTableData("B", "v", values.data(), 2, 1).code, 0);
    // Returns the code together with the values. After a failure the range is empty and data is
    // still null, and both the vector's constructor and delete[] accept that.
    const auto read = [this](const std::string& table) {
        double* data = nullptr;
        int count = 0;
        const ResultMsg r = manager_->getIBlobTableData(table, "v", 1, data, count);
        std::vector<double> got(data, data + (r.code == 0 ? count : 0));
        delete[] data;
        return std::make_pair(r.code, got);
    };
    EXPECT_EQ(read("B"), std::make_pair(0, values));

    ASSERT_EQ(echoed([&] { return manager_->renameTableInstance("B", "C"); }).code, 0);
    // The read before the rename has already used "B" on this session, so anything remembered from
    // it must not let the old name succeed.
    EXPECT_EQ(read("B").first, 1);
    EXPECT_EQ(read("C"), std::make_pair(0, values));

    // Rebuilt without w, which stood after v: v keeps its values.
    ASSERT_EQ(echoed([&] { return manager_->delNormalColumnInstance("C", "w"); }).code, 0);
    EXPECT_EQ(read("C"), std::make_pair(0, values));

    // "C" was readable a moment ago on the same session; after the drop the read must report code
    // 1 and not return the earlier values.
    ASSERT_EQ(echoed([&] { return manager_->delTableInstance("C"); }).code, 0);
    EXPECT_EQ(read("C").first, 1);
}
