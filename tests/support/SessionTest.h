#ifndef TESTS_SUPPORT_SESSIONTEST_H
#define TESTS_SUPPORT_SESSIONTEST_H

#include "CVNCommonTools/ResultMsg.h"
#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "support/ProcessLogTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace cvntest {

// Calls operation with standard output captured; printed receives what it
// printed (a commit prints its batch and a line end).
template <typename Operation>
auto capturingStdout(Operation operation, std::string& printed) -> decltype(operation()) {
    testing::internal::CaptureStdout();
    auto result = operation();
    printed = testing::internal::GetCapturedStdout();
    return result;
}

// Commits sql on the session without letting its echo reach the test's
// output; the result's msg holds the selected values, each followed by ";".
CorvaneSpace::ResultMsg commitQuietly(CorvaneSpace::CVNSession* session, const std::string& sql);

// "name;sql;" of every table of the session's database, by name.
std::string schemaOf(CorvaneSpace::CVNSession* session);

// A service and a session on a database file of the temporary working
// folder, named by the derived fixture, with what setUpSql makes (run once
// the session is open; it must succeed). SQL runs the way an application
// runs it: appended to the session and committed, and echo_ keeps what the
// last commit (or echoed operation) printed.
class SessionTest : public FreshProcessLogTest {
protected:
    explicit SessionTest(std::string path, std::string setUpSql = "")
        : path_(std::move(path)), setUpSql_(std::move(setUpSql)) {}

    void SetUp() override;
    void TearDown() override;

    // Commits whatever is pending.
    CorvaneSpace::ResultMsg commit();

    // Appends sql and commits it with whatever was pending.
    CorvaneSpace::ResultMsg run(const std::string& sql);

    // The same for sql that must succeed.
    void mustRun(const std::string& sql);

    // The values sql selects ("v1;v2;"), run with whatever was pending.
    std::string select(const std::string& sql) { return run(sql).msg; }

    // Calls an operation that may commit.
    template <typename Operation>
    CorvaneSpace::ResultMsg echoed(Operation operation) {
        return capturingStdout(operation, echo_);
    }

    // Calls an operation that adds a row and must succeed; returns the new
    // row's ID, the value its result gives back ("7;").
    template <typename Operation>
    int newRowId(Operation operation) {
        const CorvaneSpace::ResultMsg result = echoed(operation);
        EXPECT_EQ(result.code, 0) << result.msg;
        return CorvaneSpace::StringHelper::string2int(result.msg);
    }

    // echo_ without its last line end.
    std::string echoText() const;

    // The statements pending in the session, as the commit that runs them
    // echoes them (empty when nothing was pending).
    std::string pendingText();

    // "name;type;" of every column of the table, in table order.
    std::string columnsOf(const std::string& table);

    // A session of the service on a copy of the database file at path
    // (path + ".damaged") damaged as writeDamagedCopy does; null, with a
    // test failure, when it cannot be made or opened.
    std::unique_ptr<CorvaneSpace::CVNSession> openDamagedCopy(const std::string& path, int keptPages,
                                                               int zeroedPages = -1);

    std::unique_ptr<CorvaneSpace::CVNService> service_;
    CorvaneSpace::CVNSession* session_ = nullptr;
    std::string echo_;

private:
    std::string path_;
    std::string setUpSql_;
};

}  // namespace cvntest

#endif
