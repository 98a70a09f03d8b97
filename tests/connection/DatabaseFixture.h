#ifndef TESTS_CONNECTION_DATABASEFIXTURE_H
#define TESTS_CONNECTION_DATABASEFIXTURE_H

#include "connection/ConnProviderSqlite.h"
#include "connection/ConnectionI.h"
#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "support/TempWorkDir.h"

#include <memory>
#include <string>

namespace cvntest {

// A fresh database file "test.db" in the test's own working folder, with one
// open connection.
class DatabaseTest : public TempWorkDirTest {
protected:
    void SetUp() override {
        TempWorkDirTest::SetUp();
        provider_ = std::make_unique<CorvaneSpace::ConnProviderSqlite>("test.db");
        ASSERT_EQ(provider_->createConnection(conn_), 0);
        ASSERT_NE(conn_, nullptr);
    }

    void TearDown() override {
        provider_.reset();  // also frees whatever a test left open
        TempWorkDirTest::TearDown();
    }

    // Runs a batch that must succeed and gives back its values.
    std::string exec(const std::string& sql) {
        CorvaneSpace::ResultMsg r = conn_->execute(sql);
        EXPECT_EQ(r.code, 0) << r.msg << " in " << sql;
        return r.msg;
    }

    // The values of a query on a second connection, which sees only what has
    // been committed.
    std::string committed(const std::string& sql) {
        CorvaneSpace::ConnProviderSqlite other("test.db");
        CorvaneSpace::ConnectionI* conn = nullptr;
        EXPECT_EQ(other.createConnection(conn), 0);
        if (conn == nullptr) {
            return "<no connection>";
        }
        CorvaneSpace::ResultMsg r = conn->execute(sql);
        EXPECT_EQ(r.code, 0) << r.msg;
        return r.msg;
    }

    std::unique_ptr<CorvaneSpace::ConnProviderSqlite> provider_;
    CorvaneSpace::ConnectionI* conn_ = nullptr;
};

}  // namespace cvntest

#endif
