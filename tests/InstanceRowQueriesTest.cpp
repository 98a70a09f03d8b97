#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "support/InstanceDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

IQueryCondition condition(const std::string& column, const std::string& op, const std::string& value) {
    IQueryCondition c;
    c.column = column;
    c.compareOp = op;
    c.value = value;
    return c;
}

MNormalColumn columnOf(const std::string& innerName, int dataType) {
    MNormalColumn c;
    c.innerName = innerName;
    c.DataType = dataType;
    return c;
}

// "name(type)=value" of every column of a row, joined by "|", in the order
// of the row's entries.
std::string describe(const ITableData& row) {
    std::string text;
    for (int i = 0; i < row.columnCount; ++i) {
        text += (i == 0 ? "" : "|") + row.columnNames[i] + "(" + StringHelper::int2String(row.columnTypes[i]) +
                ")=" + row.columnValues[i];
    }
    return text;
}

// The same for the columns given by their inner names, in that order.
std::string describe(const ITableData& row, const std::vector<std::string>& order) {
    std::string text;
    for (const std::string& name : order) {
        for (int i = 0; i < row.columnCount; ++i) {
            if (row.columnNames[i] == name) {
                text += (text.empty() ? "" : "|") + name + "(" + StringHelper::int2String(row.columnTypes[i]) +
                        ")=" + row.columnValues[i];
            }
        }
    }
    return text;
}

}  // namespace

// An instance database of model M version 1 with Person_1 (Name_1 text,
// Age_1 integer, Score_1 real, Note_1 kind 4) holding two rows, Bare_1 (no
// columns) holding one, and Blobs_1 (Data_1 blob) holding none.
class InstanceRowQueriesTest : public cvntest::InstanceDatabaseTest {
protected:
    void SetUp() override {
        InstanceDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const int model = rows().addModel("M", 1);
        const int person = rows().addTable(model, "Person", "Person_1", 1);
        rows().addColumn(person, "Name", "Name_1", 2, 1);
        rows().addColumn(person, "Age", "Age_1", 1, 1);
        rows().addColumn(person, "Score", "Score_1", 3, 1);
        rows().addColumn(person, "Note", "Note_1", 4, 1);
        rows().addTable(model, "Bare", "Bare_1", 1);
        const int blobs = rows().addTable(model, "Blobs", "Blobs_1", 1);
        rows().addColumn(blobs, "Data", "Data_1", 6, 1);
        session_.reset(createInstance("M", 1, "inst.db"));
        ASSERT_NE(session_, nullptr);
        ASSERT_EQ(run(StringHelper::GBKToUTF8("insert into Person_1(Name_1,Age_1,Score_1) values('张三',4,0.1);"
                                              "insert into Person_1(Name_1,Age_1,Score_1) values('Li',7,2.0);"
                                              "insert into Bare_1(ID) values(5);"))
                      .code,
                  0);
        manager_ = std::make_unique<InstanceDataManager>(session_.get(), 1);
    }

    void TearDown() override {
        manager_.reset();
        session_.reset();
        InstanceDatabaseTest::TearDown();
    }

    ResultMsg run(const std::string& sql) { return cvntest::commitQuietly(session_.get(), sql); }

    // Runs a query; echo_ receives what it printed.
    ResultMsg echoed(const std::function<ResultMsg()>& query) {
        testing::internal::CaptureStdout();
        ResultMsg r = query();
        echo_ = testing::internal::GetCapturedStdout();
        return r;
    }

    std::unique_ptr<CVNSession> session_;
    std::unique_ptr<InstanceDataManager> manager_;
    std::list<ITableData> rows_;
    std::string echo_;
};

TEST_F(InstanceRowQueriesTest, CachedFormSelectsIdFirstAndEchoesItsText) {
    IOrderClause order;
    order.column = "Age_1";
    order.direction = "desc";
    const ResultMsg r = echoed([&] {
        return manager_->getITableData("Person_1", {condition("Age_1", ">", "3")}, rows_, &order);
    });
    EXPECT_EQ(r.code, 0) << r.msg;
    // After "id" the cached columns, in the cache's order.
    std::vector<MNormalColumn> cached;
    MTable table;
    manager_->getMTableCacheByInnerName("Person_1", table);
    manager_->getMNormalColumnListByTableID(table.ID, cached);
    std::string selectList = "id";
    for (const MNormalColumn& c : cached) {
        selectList += ", " + c.innerName;
    }
    EXPECT_EQ(echo_, "\nSELECT " + selectList + " from Person_1  where Age_1>3 order by Age_1 desc\n\n");
    ASSERT_EQ(rows_.size(), 2u);
    EXPECT_EQ(rows_.front().tableName, "Person_1");
    EXPECT_EQ(rows_.front().columnCount, 5);
    EXPECT_EQ(rows_.front().columnNames[0], "id");
    const std::vector<std::string> byName = {"id", "Name_1", "Age_1", "Score_1", "Note_1"};
    EXPECT_EQ(describe(rows_.front(), byName), "id(1)=2|Name_1(2)=Li|Age_1(1)=7|Score_1(3)=2|Note_1(4)=");
    // Text comes back in the UTF-8 form it was stored in.
    EXPECT_EQ(describe(rows_.back(), byName),
              "id(1)=1|Name_1(2)=" + StringHelper::GBKToUTF8("张三") + "|Age_1(1)=4|Score_1(3)=0.1|Note_1(4)=");

    // A table without column definitions is read by its ID alone; rows of
    // both calls stay in the list.
    echoed([&] { return manager_->getITableData("Bare_1", {}, rows_, nullptr); });
    EXPECT_EQ(echo_, "\nSELECT id from Bare_1\n\n");
    ASSERT_EQ(rows_.size(), 3u);
    EXPECT_EQ(describe(rows_.back()), "id(1)=5");
}

TEST_F(InstanceRowQueriesTest, ExplicitFormReadsTheGivenColumnsSilently) {
    IOrderClause order;
    order.column = "Age_1";
    const ResultMsg r = echoed([&] {
        return manager_->getITableData("Person_1", {columnOf("Age_1", 1), columnOf("Name_1", 2)}, {}, rows_, &order);
    });
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(echo_, "");
    ASSERT_EQ(rows_.size(), 2u);
    EXPECT_EQ(describe(rows_.front()), "Age_1(1)=4|Name_1(2)=" + StringHelper::GBKToUTF8("张三"));

    // No cache needed: a manager without one reads the same.
    InstanceDataManager uncached(session_.get(), 0);
    std::list<ITableData> more;
    EXPECT_EQ(uncached.getITableData("Bare_1", {columnOf("ID", 1)}, {}, more, nullptr).code, 0);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(describe(more.front()), "ID(1)=5");
}

TEST_F(InstanceRowQueriesTest, RefusesWhatIsNotCachedOrNotSafeWithoutRunningAnything) {
    IOrderClause badColumn;
    badColumn.column = "Age_1; drop table Person_1";
    IOrderClause badDirection;
    badDirection.column = "Age_1";
    badDirection.direction = "desc, (select 1)";
    std::vector<MNormalColumn> tooMany(ITableData::MaxColumns + 1, columnOf("Age_1", 1));

    struct Case {
        std::function<ResultMsg()> query;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { return manager_->getITableData("person_1", {}, rows_, nullptr); }, "元数据缓冲池未找到指定Table：person_1"},
        {[&] { return manager_->getITableData("", {}, rows_, nullptr); }, "元数据缓冲池未找到指定Table："},
        {[&] { return manager_->getITableData("Person_1", {}, rows_, &badColumn); },
         "排序列名不合法：Age_1; drop table Person_1"},
        {[&] { return manager_->getITableData("Person_1", {}, rows_, &badDirection); },
         "排序方向不合法：desc, (select 1)"},
        {[&] { return manager_->getITableData("Person_1 where 1=1", {columnOf("Age_1", 1)}, {}, rows_, nullptr); },
         "表名不合法：Person_1 where 1=1"},
        {[&] { return manager_->getITableData("Person_1", {columnOf("count(*)", 1)}, {}, rows_, nullptr); },
         "列名不合法：count(*)"},
        {[&] { return manager_->getITableData("Person_1", tooMany, {}, rows_, nullptr); }, "查询列数超出 80：81"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = echoed(c.query);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_EQ(r.msg, c.message);
        EXPECT_EQ(echo_, "") << c.message;
    }
    EXPECT_TRUE(rows_.empty());
    EXPECT_EQ(run("select count(*) from Person_1;").msg, "2;");

    InstanceDataManager withoutSession(nullptr, 0);
    const ResultMsg none = withoutSession.getITableData("Person_1", {}, rows_, nullptr);
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.msg, "_pSession = NULL !");
}

TEST_F(InstanceRowQueriesTest, BlobColumnThrowsAtTheFirstRowAfterReleasingTheQuery) {
    const ResultMsg empty = echoed([&] { return manager_->getITableData("Blobs_1", {}, rows_, nullptr); });
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(rows_.empty());

    ASSERT_EQ(run("insert into Blobs_1(Data_1) values(NULL);").code, 0);
    const char* thrown = nullptr;
    testing::internal::CaptureStdout();
    try {
        manager_->getITableData("Blobs_1", {}, rows_, nullptr);
    } catch (const char* text) {
        thrown = text;
    }
    testing::internal::GetCapturedStdout();
    ASSERT_NE(thrown, nullptr);
    EXPECT_STREQ(thrown, "Bolb 数据查询返回功能还未实现！");
    EXPECT_TRUE(rows_.empty());
    // Nothing of the query is left open: the table can be dropped at once.
    EXPECT_EQ(run("drop table Blobs_1;").code, 0);
}
