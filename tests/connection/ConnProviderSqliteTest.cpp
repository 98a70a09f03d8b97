/*
 * Exercises the SQLite provider on real files in a work folder: opening and creating databases,
 * refusing unusable paths, and giving connections back. A provider owns the connections it
 * creates, and those own their statements, so tests may leave things open and let the owner free
 * them. createConnection and releaseConnection both work on the caller's pointer, which is null
 * after a failed open or a successful release. Each test ends its providers through scope or
 * reset.
 */
#include "connection/DatabaseFixture.h"

#include <filesystem>
#include <type_traits>

using namespace CorvaneSpace;
namespace fs = std::filesystem;

// Deleting a provider frees its connections, so a copy would free the same ones a second time.
static_assert(!std::is_copy_constructible<ConnProviderSqlite>::value, "providers are not copied");
static_assert(!std::is_copy_assignable<ConnProviderSqlite>::value, "providers are not copied");
static_assert(!std::is_copy_constructible<ConnectionI>::value, "connections are not copied");
static_assert(!std::is_copy_constructible<StatementI>::value, "statements are not copied");
static_assert(!std::is_copy_constructible<ResultSetI>::value, "result sets are not copied");
// Deleting through the interface pointer does not compile, so a caller has to use the release
// calls or leave the object to its owner.
static_assert(!std::is_destructible<ConnectionI>::value, "connections go back to their provider");
static_assert(!std::is_destructible<StatementI>::value, "statements go back to their connection");

class ConnProviderSqliteTest : public cvntest::TempWorkDirTest {};

TEST_F(ConnProviderSqliteTest, MissingFileBecomesAnEmptyDatabase) {
    ConnProviderSqlite provider("new.db");
    ConnectionI* conn = nullptr;
    ASSERT_EQ(provider.createConnection(conn), 0);
    ASSERT_NE(conn, nullptr);
    EXPECT_TRUE(fs::is_regular_file("new.db"));
    ResultMsg r = conn->execute("create table t(a); insert into t values(7); select a from t;");
    EXPECT_EQ(r.code, 0) << r.msg;
    // The text joins the selected values, each followed by a semicolon; the create and insert
    // statements add nothing to it.
    EXPECT_EQ(r.msg, "7;");
    provider.releaseConnection(conn);
    EXPECT_EQ(conn, nullptr);
}

TEST_F(ConnProviderSqliteTest, PathsThatAreNoDatabaseGiveACodeAndNoConnection) {
    fs::create_directory("folder");
    // The file needs content, because SQLite takes an empty file for a new database and would open
    // it.
    ASSERT_TRUE(cvntest::writeWholeFile("text.db", std::string(200, 'x')));
    struct Case {
        const char* path;
        int code;
    };
    // The codes are SQLite's own: 14 is SQLITE_CANTOPEN and 26 is SQLITE_NOTADB.
    const Case cases[] = {
        {"", 14},                   // nothing to open
        {"missing/x.db", 14},       // the folder does not exist
        {"folder", 14},             // a folder
        {"text.db", 26},            // a file that is not a database
        {"D:\\data\\x.db", 14},     // a drive that does not exist
    };
    // This open connection supplies a pointer that is not null, so the loop can see whether a
    // failed open resets it.
    ConnProviderSqlite other("other.db");
    ConnectionI* unrelated = nullptr;
    ASSERT_EQ(other.createConnection(unrelated), 0);
    for (const Case& c : cases) {
        ConnProviderSqlite provider(c.path);
        ConnectionI* conn = unrelated;  // must be cleared
        EXPECT_EQ(provider.createConnection(conn), c.code) << c.path;
        EXPECT_EQ(conn, nullptr) << c.path;
    }
    // A failed open must leave the disk as it was: no folder is made and the text file keeps its
    // bytes.
    EXPECT_FALSE(fs::exists("missing"));
    EXPECT_EQ(cvntest::readWholeFile("text.db"), std::string(200, 'x'));
}

TEST_F(ConnProviderSqliteTest, WindowsFormPathsAndUriLookalikesNameFiles) {
    fs::create_directory("sub");
    std::string drivePath = "C:" + workDir() + "/sub/b.db";
    for (char& c : drivePath) {
        if (c == '/') {
            c = '\\';
        }
    }
    // If SQLite read the last name as a URI, it would look for c.db and open it read-only; here
    // the whole text has to be the file name.
    const std::string paths[] = {".\\sub\\a.db", drivePath, "file:c.db?mode=ro"};
    for (const std::string& path : paths) {
        ConnProviderSqlite provider(path);
        ConnectionI* conn = nullptr;
        ASSERT_EQ(provider.createConnection(conn), 0) << path;
        EXPECT_EQ(conn->execute("create table t(a);").code, 0) << path;
    }
    EXPECT_TRUE(fs::is_regular_file("sub/a.db"));
    EXPECT_TRUE(fs::is_regular_file("sub/b.db"));
    EXPECT_TRUE(fs::is_regular_file("file:c.db?mode=ro"));  // opened read-write as a plain name
}

TEST_F(ConnProviderSqliteTest, DeletingTheProviderFreesEverythingOpenAndEndsItsTransaction) {
    {
        // The inner block closes this provider before the file is opened again below.
        ConnProviderSqlite setup("test.db");
        ConnectionI* conn = nullptr;
        ASSERT_EQ(setup.createConnection(conn), 0);
        ASSERT_EQ(conn->execute("create table t(a); insert into t values(1);").code, 0);
    }
    auto provider = std::make_unique<ConnProviderSqlite>("test.db");
    ConnectionI* first = nullptr;
    ConnectionI* second = nullptr;
    ASSERT_EQ(provider->createConnection(first), 0);
    ASSERT_EQ(provider->createConnection(second), 0);
    ASSERT_NE(first, second);
    // A write lock and open statements and result sets, never given back.
    ASSERT_EQ(first->beginTransaction().code, 0);
    ASSERT_EQ(first->execute("insert into t values(2);").code, 0);
    StatementI* stmt = nullptr;
    ASSERT_EQ(second->createStatement(stmt), 0);
    stmt->setSql("select a from t");
    ResultSetI* rows = nullptr;
    ASSERT_EQ(stmt->executeQuery(rows).code, 0);
    ASSERT_NE(rows, nullptr);
    // From here on first, second, stmt and rows point to freed objects and must not be used.
    provider.reset();  // the sanitizer build reports anything left behind

    ConnProviderSqlite again("test.db");
    ConnectionI* conn = nullptr;
    ASSERT_EQ(again.createConnection(conn), 0);
    ResultMsg r = conn->execute("insert into t values(3); select a from t;");
    EXPECT_EQ(r.code, 0) << r.msg;  // no lock is left behind
    EXPECT_EQ(r.msg, "1;3;");       // the open transaction was rolled back
}

TEST_F(ConnProviderSqliteTest, ReleasingFreesOnlyConnectionsOfThisProvider) {
    ConnProviderSqlite mine("a.db");
    ConnProviderSqlite theirs("b.db");
    ConnectionI* own = nullptr;
    ConnectionI* foreign = nullptr;
    ASSERT_EQ(mine.createConnection(own), 0);
    ASSERT_EQ(theirs.createConnection(foreign), 0);
    StatementI* stmt = nullptr;
    ASSERT_EQ(own->createStatement(stmt), 0);  // freed with its connection

    // The copy keeps foreign itself unchanged, so the next check can tell whether the refused
    // release altered the pointer.
    ConnectionI* kept = foreign;
    mine.releaseConnection(kept);
    EXPECT_EQ(kept, foreign);
    EXPECT_EQ(foreign->execute("select 5;").msg, "5;");

    ConnectionI* none = nullptr;
    // Releasing a null pointer has to be harmless, because a failed open leaves the caller with
    // one.
    mine.releaseConnection(none);
    mine.releaseConnection(own);
    EXPECT_EQ(own, nullptr);
}
