/*
 * Checks how a service starts up, shares the process-wide log manager and hands out sessions that
 * can outlive it. The tests drive real objects and then judge them by return codes, by files on
 * disk and by the text of the process log. Header counts in that log show when a new log manager
 * was set up, so they need a log without lines from earlier tests. Sessions and services are
 * deleted in varying orders, because the links between them must be cut from whichever side goes
 * first.
 */
#include "service/CVNService.h"

#include "CVNCommonTools/LogManager.h"
#include "connection/ConnectionI.h"
#include "service/CVNSession.h"
#include "service/ServiceSettings.h"
#include "support/ProcessLogTest.h"
#include "support/SessionTest.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <type_traits>

using namespace CorvaneSpace;
namespace fs = std::filesystem;

// Checked while compiling, so a copy operation that becomes available stops the build.
static_assert(!std::is_copy_constructible<CVNService>::value, "services are not copied");
static_assert(!std::is_copy_assignable<CVNService>::value, "services are not copied");

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The text stops before the part of the header line that follows "Log ", so the count does not
// depend on what is written there.
const std::string banner = "[INFO] --------------------------- CorvaneNEW Log ";

}  // namespace

class CVNServiceTest : public cvntest::FreshProcessLogTest {};

TEST_F(CVNServiceTest, ServiceStartsWithSettingsAndALoggedHeader) {
    CVNService service;
    ASSERT_NE(service.getPSettings(), nullptr);
    EXPECT_EQ(service.getPSettings()->metaModelPath, "./CVNConfig.cvn");
    ResultMsg r = service.initial();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
    // Read after both the constructor and initial(), so the count of one also shows that initial()
    // writes no second header.
    const std::string log = cvntest::readProcessLog();
    EXPECT_EQ(occurrences(log, banner), 1u) << log;
    EXPECT_EQ(occurrences(log, "[INFO] [Process Path]  "), 1u) << log;
    EXPECT_FALSE(fs::exists("DB_Log"));  // mode 2 keeps no file of its own
}

TEST_F(CVNServiceTest, EachServiceReplacesTheProcessWideLogManager) {
    auto first = std::make_unique<CVNService>();
    LogManager* handedOut = CVNService::GetLogger();
    EXPECT_EQ(CVNService::GetLogger(), handedOut);
    auto second = std::make_unique<CVNService>();
    // Two services give two headers. The GetLogger() calls in between returned the existing
    // manager and added none.
    EXPECT_EQ(occurrences(cvntest::readProcessLog(), banner), 2u);
    LogManager* current = CVNService::GetLogger();
    EXPECT_NE(current, nullptr);

    // Deleting either service leaves none until one is asked for again.
    first.reset();
    // The count is unchanged by the deletion. It is the following GetLogger() call that sets up a
    // new manager and writes the third header.
    EXPECT_EQ(occurrences(cvntest::readProcessLog(), banner), 2u);
    LogManager* fresh = CVNService::GetLogger();
    EXPECT_EQ(occurrences(cvntest::readProcessLog(), banner), 3u);
    second.reset();

    // Log managers handed out earlier are still there for their users.
    handedOut->appendError("first position", "first message");
    current->appendError("second position", "second message");
    fresh->appendError("third position", "third message");
    const std::string log = cvntest::readProcessLog();
    EXPECT_NE(log.find("[ERROR] [ERROR Pos]: first position  [ERROR Msg]:first message"), std::string::npos);
    EXPECT_NE(log.find("[ERROR Pos]: third position  [ERROR Msg]:third message"), std::string::npos);
}

TEST_F(CVNServiceTest, SessionOnANewFileHoldsConnectionProviderAndService) {
    CVNService service;
    CVNSession* session = nullptr;
    ResultMsg r = service.createSession("new.db", session);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(fs::is_regular_file("new.db"));
    EXPECT_EQ(session->getPService(), &service);
    ASSERT_NE(session->getPConnection(), nullptr);
    // execute() returns selected values as text with a semicolon behind each, so the number 3
    // comes back as "3;".
    EXPECT_EQ(session->getPConnection()->execute("select 3;").msg, "3;");

    // The pointer's former value is neither deleted nor reused.
    CVNSession* first = session;
    // The second call overwrites the pointer, so the first session has to be kept in another
    // variable or it could no longer be deleted.
    ASSERT_EQ(service.createSession("new.db", session).code, 0);
    EXPECT_NE(session, first);
    EXPECT_EQ(first->getPConnection()->execute("select 4;").msg, "4;");
    delete first;
    delete session;  // both hand their connections back; the sanitizer build checks
}

TEST_F(CVNServiceTest, FailedConnectionGivesNoSessionAndALogLine) {
    fs::create_directory("folder");
    // 300 letters are no SQLite file header, so the file is there but is refused as a database.
    ASSERT_TRUE(cvntest::writeWholeFile("text.db", std::string(300, 't')));
    CVNService service;
    struct Case {
        const char* path;
        int code;
    };
    CVNSession unrelated(nullptr);
    // 14 and 26 are SQLite's codes for a file that cannot be opened and a file that is not a
    // database.
    for (const Case& c : {Case{"missing\\x.db", 14}, Case{"folder", 14}, Case{"text.db", 26}}) {
        CVNSession* const keep = &unrelated;  // the pointer must stay as it is
        CVNSession* session = keep;
        ResultMsg r = service.createSession(c.path, session);
        EXPECT_EQ(r.code, c.code) << c.path;
        EXPECT_EQ(r.msg, " pConnProvider1->createConnection() 失败") << c.path;
        EXPECT_EQ(session, keep) << c.path;
        // The message itself begins with a blank, which is why one stands behind "[ERROR Msg]:"
        // here.
        EXPECT_NE(cvntest::readProcessLog().find(std::string("[ERROR] [ERROR Pos]: CVNService::createSession() ") +
                                    c.path +
                                    "  [ERROR Msg]: pConnProvider1->createConnection() 失败\n"),
                  std::string::npos)
            << c.path;
    }
    // A failed open must not create the folder on the way to the file.
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(CVNServiceTest, DeletedServiceLeavesItsSessionsWorkingWithoutIt) {
    auto service = std::make_unique<CVNService>();
    CVNSession* a = nullptr;
    CVNSession* b = nullptr;
    ASSERT_EQ(service->createSession("a.db", a).code, 0);
    ASSERT_EQ(service->createSession("b.db", b).code, 0);
    delete b;  // a session deleted first leaves the service's list
    service.reset();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPService(), nullptr);
    // The batch needs a live connection, so this shows that the session's connection outlasts the
    // service that created it.
    ResultMsg r = cvntest::commitQuietly(a, "create table t(x);insert into t values(1);select x from t;");
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "1;");
    delete a;
}

// A service with static storage outlives whatever the library sets up later
// in the process; its destructor still has to work at exit.
TEST_F(CVNServiceTest, StaticServiceCanBeDestroyedAtExit) {
    // The block runs in a child process. Static objects are destroyed in reverse order of their
    // construction, so lastToGo goes after statics set up later in the block. A crash in its
    // destructor would end the child by a signal instead of with code 0.
    EXPECT_EXIT(
        {
            static CVNService lastToGo;
            CVNService::GetLogger();
            delete new CVNService;  // retires the log manager handed out above
            CVNService::GetLogger();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
