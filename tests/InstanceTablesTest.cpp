#include "service/InstanceDataManager.h"

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "support/ProcessLogTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

MTable tableNamed(const std::string& name, const std::string& innerName) {
    MTable table;
    table.Name = name;
    table.innerName = innerName;
    return table;
}

MNormalColumn column(const std::string& innerName, int dataType, int maxLength = 256, int precision = 3,
                     const std::string& name = "") {
    MNormalColumn c;
    c.Name = name;
    c.innerName = innerName;
    c.DataType = dataType;
    c.MaxLength = maxLength;
    c.NumPresision = precision;
    return c;
}

// The columns of the example table: a text, b real, c blob, d kind 5, e integer.
std::list<MNormalColumn> exampleColumns() {
    return {column("a", 2, 20), column("b", 3, 10, 2), column("c", 6), column("d", 5), column("e", 1)};
}

}  // namespace

// A session on "inst.db" with an instance data manager on it.
class InstanceTablesTest : public cvntest::FreshProcessLogTest {
protected:
    void SetUp() override {
        FreshProcessLogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        service_ = std::make_unique<CVNService>();
        ASSERT_EQ(service_->createSession("inst.db", session_).code, 0);
        manager_ = std::make_unique<InstanceDataManager>(session_, 0);
    }

    void TearDown() override {
        manager_.reset();
        delete session_;
        service_.reset();
        FreshProcessLogTest::TearDown();
    }

    // Runs an operation; echo_ receives what it printed without the last line end.
    ResultMsg echoed(const std::function<ResultMsg()>& operation) {
        testing::internal::CaptureStdout();
        ResultMsg r = operation();
        echo_ = testing::internal::GetCapturedStdout();
        if (!echo_.empty() && echo_.back() == '\n') {
            echo_.pop_back();
        }
        return r;
    }

    ResultMsg run(const std::string& sql) {
        session_->addSqlStr(sql);
        return echoed([this] { return session_->commit(); });
    }

    // "name;type;" of every column of the table, in table order.
    std::string columnsOf(const std::string& table) {
        return run("select name, type from pragma_table_info('" + table + "') order by cid;").msg;
    }

    std::unique_ptr<CVNService> service_;
    CVNSession* session_ = nullptr;
    std::unique_ptr<InstanceDataManager> manager_;
    std::string echo_;
};

TEST_F(InstanceTablesTest, TableCreationDeclaresEachColumnByItsKind) {
    const ResultMsg r = echoed([this] { return manager_->addMTableInstance(tableNamed("x", "T"), exampleColumns()); });
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(echo_,
              "CREATE TABLE T( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a varchar(20),  b real(10,2),  c  BLOB ,  "
              "d,  e integer(3));");
    EXPECT_EQ(columnsOf("T"), "ID;INTEGER;a;varchar(20);b;real(10,2);c;BLOB;d;;e;integer(3);");

    EXPECT_EQ(echoed([this] { return manager_->addMTableInstance(tableNamed("E", ""), {}); }).code, 0);
    EXPECT_EQ(echo_, "CREATE TABLE E( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT );");
    EXPECT_EQ(columnsOf("E"), "ID;INTEGER;");
}

TEST_F(InstanceTablesTest, TableAndColumnNamesComeFromTheTrimmedInnerNameOrElseTheName) {
    std::list<MNormalColumn> columns = {column("  p  ", 1), column("   ", 2, 8, 3, "q"), column("", -1, 256, 3, "r ")};
    ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(tableNamed("N", "  inner  "), columns); }).code, 0);
    EXPECT_EQ(echo_,
              "CREATE TABLE inner( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, p integer(3),  q varchar(8),  r );");
    ASSERT_EQ(echoed([&] { return manager_->addMTableInstance(tableNamed("byName", " "), {}); }).code, 0);
    EXPECT_EQ(columnsOf("byName"), "ID;INTEGER;");
}

TEST_F(InstanceTablesTest, AddedColumnsTakeTheirInnerNameAsGivenAndStoreOtherKindsAsBlobs) {
    ASSERT_EQ(run("create table T(ID integer primary key);").code, 0);
    struct Case {
        MNormalColumn column;
        std::string statement;
    };
    const std::vector<Case> cases = {
        {column("f", 6), "alter table T add column f blob ;"},
        {column("g", 4), "alter table T add column g blob ;"},
        {column("h", 5), "alter table T add column h blob ;"},
        {column("i", -1), "alter table T add column i;"},
        {column("j", 1, 256, 5), "alter table T add column j integer(5);"},
        {column("k", 2, 12), "alter table T add column k varchar(12);"},
        {column("l ", 3, 9, 1, "unused"), "alter table T add column l  real(9,1);"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = echoed([&] { return manager_->addNormalColumnInstance("T", c.column); });
        EXPECT_EQ(r.code, 0) << r.msg;
        EXPECT_EQ(echo_, c.statement);
    }
    EXPECT_EQ(columnsOf("T"),
              "ID;INTEGER;f;BLOB;g;BLOB;h;BLOB;i;;j;integer(5);k;varchar(12);l;real(9,1);");
}

TEST_F(InstanceTablesTest, AFailingStatementTakesThePendingWritesWithIt) {
    ASSERT_EQ(run("create table T(ID integer primary key, a integer);").code, 0);
    session_->addSqlStr("insert into T(a) values(1);");
    const ResultMsg r = echoed([this] { return manager_->addMTableInstance(tableNamed("T", ""), {}); });
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.msg.find(" SQL:insert into T(a) values(1);CREATE TABLE T("), std::string::npos) << r.msg;
    EXPECT_EQ(run("select count(*) from T;").msg, "0;");

    session_->addSqlStr("insert into T(a) values(2);");
    EXPECT_NE(manager_->addNormalColumnInstance("T", column("a", 1)).code, 0);  // exists already
    EXPECT_EQ(run("select count(*) from T;").msg, "0;");
}

TEST_F(InstanceTablesTest, NamesThatAreNoPlainIdentifiersAreRefusedBeforeAnythingIsAppended) {
    session_->addSqlStr("create table P(ID integer primary key);");
    struct Case {
        std::function<ResultMsg(InstanceDataManager&)> operation;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("x", "T(a);drop table P;--"), {}); },
         "表名不合法：T(a);drop table P;--"},
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("", ""), {}); }, "表名不合法："},
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("T", ""), {column("a b", 1)}); },
         "列名不合法：a b"},
        {[](InstanceDataManager& m) { return m.addMTableInstance(tableNamed("T", ""), {column("", 1)}); },
         "列名不合法："},
        {[](InstanceDataManager& m) { return m.addNormalColumnInstance("P; drop table P", column("a", 1)); },
         "表名不合法：P; drop table P"},
        {[](InstanceDataManager& m) { return m.addNormalColumnInstance("P", column("1a", 1)); }, "列名不合法：1a"},
        {[](InstanceDataManager& m) { return m.addNormalColumnInstance("P", column("", 1, 256, 3, "a")); },
         "列名不合法："},
    };
    for (const Case& c : cases) {
        const ResultMsg r = c.operation(*manager_);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.msg, c.message);
    }
    // Only the statement that was pending before is committed.
    EXPECT_EQ(run("select 1;").code, 0);
    EXPECT_EQ(echo_, "create table P(ID integer primary key);select 1;");
}

TEST_F(InstanceTablesTest, WithoutASessionNothingHappens) {
    InstanceDataManager orphan(nullptr, 0);
    for (const ResultMsg& r : {orphan.addMTableInstance(tableNamed("T", ""), exampleColumns()),
                               orphan.addNormalColumnInstance("T", column("a", 1))}) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
}
