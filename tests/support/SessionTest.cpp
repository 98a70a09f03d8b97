/*
 * Runs SQL on a session and captures what the commit prints. SetUp makes the service, opens the
 * session and then runs the set-up SQL; TearDown takes them down in reverse before the working
 * folder goes. The fixture's run() appends to the session and leaves the rest to commit(), which
 * overwrites echo_, so echoText() has to be read before the next commit.
 */
#include "support/SessionTest.h"

#include "support/DamagedFile.h"

namespace cvntest {

CorvaneSpace::ResultMsg commitQuietly(CorvaneSpace::CVNSession* session, const std::string& sql) {
    session->addSqlStr(sql);
    std::string ignored;
    return capturingStdout([session] { return session->commit(); }, ignored);
}

std::string schemaOf(CorvaneSpace::CVNSession* session) {
    return commitQuietly(session,
                         "select name, sql from sqlite_master where type='table' and name<>'sqlite_sequence' "
                         "order by name;")
        .msg;
}

void SessionTest::SetUp() {
    FreshProcessLogTest::SetUp();
    // A skip in the base set-up only returns from that function, so it is checked here before a
    // service is made.
    if (IsSkipped()) {
        return;
    }
    service_ = std::make_unique<CorvaneSpace::CVNService>();
    ASSERT_EQ(service_->createSession(path_, session_).code, 0);
    ASSERT_NE(session_, nullptr);
    if (!setUpSql_.empty()) {
        mustRun(setUpSql_);
    }
}

void SessionTest::TearDown() {
    // The session goes before the service that made it; it is null when set-up stopped early, and
    // deleting null does nothing.
    delete session_;
    session_ = nullptr;
    service_.reset();
    FreshProcessLogTest::TearDown();
}

CorvaneSpace::ResultMsg SessionTest::commit() {
    return echoed([this] { return session_->commit(); });
}

CorvaneSpace::ResultMsg SessionTest::run(const std::string& sql) {
    session_->addSqlStr(sql);
    return commit();
}

void SessionTest::mustRun(const std::string& sql) {
    const CorvaneSpace::ResultMsg result = run(sql);
    ASSERT_EQ(result.code, 0) << result.msg;
}

std::string SessionTest::echoText() const {
    if (!echo_.empty() && echo_.back() == '\n') {
        return echo_.substr(0, echo_.size() - 1);
    }
    return echo_;
}

std::string SessionTest::pendingText() {
    // The statements show only in the echo of a commit, so asking for them also runs them.
    commit();
    return echoText();
}

std::string SessionTest::columnsOf(const std::string& table) {
    return select("select name, type from pragma_table_info('" + table + "') order by cid;");
}

std::unique_ptr<CorvaneSpace::CVNSession> SessionTest::openDamagedCopy(const std::string& path, int keptPages,
                                                                       int zeroedPages) {
    const std::string copy = path + ".damaged";
    if (!writeDamagedCopy(path, copy, keptPages, zeroedPages)) {
        return nullptr;
    }
    CorvaneSpace::CVNSession* opened = nullptr;
    const CorvaneSpace::ResultMsg result = service_->createSession(copy, opened);
    // Takes ownership before the checks, so that a session handed out along with an error code is
    // deleted too.
    std::unique_ptr<CorvaneSpace::CVNSession> session(opened);
    EXPECT_EQ(result.code, 0) << result.msg;
    EXPECT_NE(session, nullptr) << copy;
    return result.code == 0 ? std::move(session) : nullptr;
}

}  // namespace cvntest
