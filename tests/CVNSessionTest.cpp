/*
 * Checks the statement buffer of a session, the transaction that commit() wraps around it, and the
 * pointers between sessions and managers. Texts are collected with addSqlStr(), and commit() runs
 * them as one batch that takes effect whole or not at all. The tests look at the result from two
 * sides: the returned code and text, and the table contents read directly on the connection. Later
 * tests delete sessions and managers in different orders, where a link left behind would lead to
 * freed memory.
 */
#include "service/CVNSession.h"

#include "connection/ConnProviderSqlite.h"
#include "connection/ConnectionI.h"
#include "service/CVNService.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"
#include "support/SessionTest.h"

#include <type_traits>

using namespace CorvaneSpace;

// Managers and the service hold pointers to a session, and a copy would not be known to them. The
// build stops if copying becomes possible.
static_assert(!std::is_copy_constructible<CVNSession>::value, "sessions are not copied");
static_assert(!std::is_copy_assignable<CVNSession>::value, "sessions are not copied");

// A service and one session on "test.db" with a table t.
class CVNSessionTest : public cvntest::SessionTest {
protected:
    CVNSessionTest() : SessionTest("test.db") {}

    // A failed ASSERT in the base SetUp() leaves just that function. Without the check this one
    // would go on and use a session that may not exist.
    void SetUp() override {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        conn_ = session_->getPConnection();
        // The primary key gives the tests a cheap way to fail, since a second row with the same
        // value is refused. It also serves as the target of the foreign key further down.
        ASSERT_EQ(conn_->execute("create table t(a integer primary key);").code, 0);
    }

    // The values of sql run on the connection directly, past the session.
    std::string values(const std::string& sql) { return conn_->execute(sql).msg; }

    // Borrowed from session_, so it must not be used after a test has deleted that session.
    ConnectionI* conn_ = nullptr;
};

TEST_F(CVNSessionTest, NothingPendingRunsNothing) {
    ResultMsg r = commit();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
    EXPECT_TRUE(echo_.empty());

    // An empty text still counts as pending: an empty batch runs.
    session_->addSqlStr("");
    r = commit();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
    // The echo is the batch followed by a line break, so an empty batch shows as a lone line
    // break, while no batch at all shows as nothing.
    EXPECT_EQ(echo_, "\n");
}

TEST_F(CVNSessionTest, CommitRunsTheBufferAndReturnsSelectedValues) {
    // The texts are joined without a separator, so each one has to bring its own semicolon.
    session_->addSqlStr("insert into t values(1);");
    session_->addSqlStr("insert into t values(2);select a from t;");
    ResultMsg r = commit();
    EXPECT_EQ(r.code, 0) << r.msg;
    // The select belongs to the same batch and already sees both new rows, whose values come back
    // as "1;" and "2;".
    EXPECT_EQ(r.msg, "1;2;");
    EXPECT_EQ(echo_, "insert into t values(1);insert into t values(2);select a from t;\n");

    // The buffer was emptied.
    r = commit();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
    EXPECT_TRUE(echo_.empty());
}

TEST_F(CVNSessionTest, FailedBatchIsRolledBackDroppedAndLogged) {
    const std::string batch = "insert into t values(3);insert into missing values(1);";
    session_->addSqlStr("insert into t values(3);");
    session_->addSqlStr("insert into missing values(1);");
    ResultMsg r = commit();
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "no such table: missing SQL:" + batch);
    EXPECT_EQ(echo_, batch + "\n");
    // The first insert was valid and had run before the second failed, so a count of 0 shows that
    // it was undone.
    EXPECT_EQ(values("select count(*) from t;"), "0;");
    // The batch appears twice in the log line, once in the position and once at the end of the
    // message.
    EXPECT_NE(cvntest::readProcessLog().find("[ERROR] [ERROR Pos]: CVNSession::commit():" + batch +
                                "  [ERROR Msg]:no such table: missing SQL:" + batch + "\n"),
              std::string::npos)
        << cvntest::readProcessLog();

    // A batch still in the buffer would fail here a second time and be echoed again.
    r = commit();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(echo_.empty());
    // Nothing is left open: the next batch commits on its own.
    session_->addSqlStr("insert into t values(4);");
    EXPECT_EQ(commit().code, 0);
    EXPECT_EQ(values("select a from t;"), "4;");
}

TEST_F(CVNSessionTest, FailedBeginRunsNothing) {
    // Sent as plain SQL and not through beginTransaction(), so the commit below tries to open a
    // transaction of its own, which SQLite refuses.
    ASSERT_EQ(conn_->execute("BEGIN;").code, 0);  // a transaction the session does not know of
    session_->addSqlStr("insert into t values(5);");
    ResultMsg r = commit();
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.msg, "cannot start a transaction within a transaction SQL:insert into t values(5);");
    // The echo is empty because the failure comes before the batch is printed or run.
    EXPECT_TRUE(echo_.empty());
    EXPECT_EQ(values("select count(*) from t;"), "0;");
    EXPECT_NE(cvntest::readProcessLog().find("[ERROR Pos]: CVNSession::commit():insert into t values(5);"),
              std::string::npos);
    ASSERT_EQ(conn_->execute("ROLLBACK;").code, 0);
    EXPECT_EQ(commit().code, 0);  // the buffer was emptied
}

TEST_F(CVNSessionTest, FailedCommitIsRolledBackAndNeverSuccess) {
    // A deferred foreign key is checked when the transaction ends. The insert of 99, which has no
    // parent row in t, therefore succeeds, and the COMMIT itself fails.
    ASSERT_EQ(conn_->execute("pragma foreign_keys = on;"
                             "create table child(p references t(a) deferrable initially deferred);")
                  .code,
              0);
    session_->addSqlStr("insert into child values(99);");
    ResultMsg r = commit();
    // 19 is SQLite's code for a violated constraint. SQLite keeps the transaction open after such
    // a failed COMMIT, so it has to be rolled back explicitly.
    EXPECT_EQ(r.code, 19);
    EXPECT_EQ(r.msg, "FOREIGN KEY constraint failed SQL:insert into child values(99);");
    EXPECT_EQ(values("select count(*) from child;"), "0;");
    EXPECT_EQ(conn_->rollback().code, 1);  // no scope was left open
}

TEST_F(CVNSessionTest, CommitsInsideAnOuterScopeStandOrFallTogether) {
    // With this scope open, a commit of the session becomes an inner step whose rows stay
    // provisional until the outer scope ends.
    ASSERT_EQ(conn_->beginTransaction().code, 0);
    session_->addSqlStr("insert into t values(1);");
    ASSERT_EQ(commit().code, 0);
    session_->addSqlStr("insert into t values(2);insert into missing values(0);");
    ResultMsg failed = commit();
    EXPECT_EQ(failed.code, 1);  // undoes its own statements only
    // Row 1 came from the earlier inner commit and stays, while row 2 went with its own failed
    // batch.
    EXPECT_EQ(values("select a from t;"), "1;");
    session_->addSqlStr("insert into t values(3);select a from t;");
    ResultMsg r = commit();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "1;3;");
    // Takes back rows 1 and 3, although the commits that inserted them had reported success.
    ASSERT_EQ(conn_->rollback().code, 0);
    EXPECT_EQ(values("select count(*) from t;"), "0;");

    ASSERT_EQ(conn_->beginTransaction().code, 0);
    session_->addSqlStr("insert into t values(7);");
    ASSERT_EQ(commit().code, 0);
    ASSERT_EQ(conn_->commit().code, 0);
    EXPECT_EQ(values("select a from t;"), "7;");
}

TEST_F(CVNSessionTest, StatementsOfTwoManagersRunInOneTransaction) {
    MetaDataManager meta(session_);
    InstanceDataManager instance(session_, 0);
    meta.getPSession()->addSqlStr("insert into t values(1);");
    // Both managers write to the buffer of the one session, so the second insert of key 1 also
    // undoes the first.
    instance.getPSession()->addSqlStr("insert into t values(1);");  // fails: both go
    EXPECT_EQ(commit().code, 19);
    EXPECT_EQ(values("select count(*) from t;"), "0;");
}

TEST_F(CVNSessionTest, FactoriesFollowTheirOwnRules) {
    InstanceDataManager* instance = nullptr;
    ResultMsg r = session_->createInstanceDataManager(instance, 0);
    EXPECT_EQ(r.code, 0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getPSession(), session_);
    InstanceDataManager* held = instance;
    // This factory accepts just a null pointer. With a manager already there it answers code 1
    // without a message and leaves the pointer alone.
    r = session_->createInstanceDataManager(instance, 0);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.msg.empty());
    EXPECT_EQ(instance, held);
    delete instance;

    // Flag 1 loads the cache at once; the manager is made even when that fails.
    InstanceDataManager* cached = nullptr;
    EXPECT_EQ(session_->createInstanceDataManager(cached, 1).code, 0);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getPSession(), session_);
    delete cached;

    // The metadata factory replaces what the pointer holds, here a manager
    // of another session.
    CVNSession* other = nullptr;
    ASSERT_EQ(service_->createSession("other.db", other).code, 0);
    MetaDataManager* meta = nullptr;
    ASSERT_EQ(other->createMetaDataManager(meta).code, 0);
    EXPECT_EQ(meta->getPSession(), other);
    r = session_->createMetaDataManager(meta);  // deletes the old one
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getPSession(), session_);
    // The old manager must have left this session's list when it was deleted, or the session would
    // now write into freed memory.
    delete other;  // must not reach the deleted manager
    delete meta;
}

TEST_F(CVNSessionTest, DeletedSessionLeavesNoManagerPointingAtIt) {
    CVNSession* session = nullptr;
    ASSERT_EQ(service_->createSession("second.db", session).code, 0);
    MetaDataManager* meta = nullptr;
    InstanceDataManager* instance = nullptr;
    ASSERT_EQ(session->createMetaDataManager(meta).code, 0);
    ASSERT_EQ(session->createInstanceDataManager(instance, 0).code, 0);
    // A copied manager points at the same session, so it too must be told when that session goes.
    MetaDataManager copy(*meta);
    EXPECT_EQ(copy.getPSession(), session);

    // Deletes the session through one of its managers. The local variable session is dangling from
    // here on and is not used again.
    ResultMsg r = meta->deletePSession();
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.msg.empty());
    EXPECT_EQ(meta->getPSession(), nullptr);
    EXPECT_EQ(instance->getPSession(), nullptr);
    EXPECT_EQ(copy.getPSession(), nullptr);
    EXPECT_EQ(instance->deletePSession().code, 0);  // nothing left to delete
    EXPECT_EQ(instance->initialMetaDataCache().msg, "_pSession = NULL !");
    delete meta;
    delete instance;

    // An application deleting the session itself has the same effect.
    MetaDataManager onMain(session_);
    delete session_;
    // Cleared so that the fixture is not left with a pointer to the deleted session.
    session_ = nullptr;
    EXPECT_EQ(onMain.getPSession(), nullptr);
}

TEST_F(CVNSessionTest, SessionOnAnApplicationsOwnConnection) {
    ConnProviderSqlite provider("own.db");
    ConnectionI* conn = nullptr;
    ASSERT_EQ(provider.createConnection(conn), 0);
    auto* session = new CVNSession(conn);
    EXPECT_EQ(session->getPService(), nullptr);
    EXPECT_EQ(session->getPConnection(), conn);
    ResultMsg r = cvntest::commitQuietly(session, "create table o(x);insert into o values(8);select x from o;");
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "8;");
    delete session;  // hands nothing back
    EXPECT_EQ(conn->execute("select count(*) from o;").msg, "1;");
    // The connection still belongs to the test. It is returned to its provider after the session
    // that used it is gone.
    provider.releaseConnection(conn);

    // A session without a connection refuses to commit and drops the batch.
    CVNSession empty(nullptr);
    empty.addSqlStr("select 1;");
    r = empty.commit();
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "_pConn = NULL ! SQL:select 1;");
    // Code 0 means that nothing was pending, so the refused batch was dropped and not kept for a
    // later try.
    EXPECT_EQ(empty.commit().code, 0);
}
