#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "service/internal/TableRowBuilder.h"
#include "support/DamagedFile.h"
#include "support/InstanceDatabaseTest.h"
#include "support/InstanceRecordsOf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace CorvaneSpace;
using cvntest::columnOf;
using cvntest::condition;

namespace {

// "name(type)=value" of every column of a row, joined by "|", in the order
// of the row's entries.
std::string describe(const ITableData& row) {
    // Reads just the first columnCount entries of the row's arrays. The row of Bare_1 gives
    // "id(1)=5", and a row with no columns gives an empty text.
    std::string text;
    for (int i = 0; i < row.columnCount; ++i) {
        text += (i == 0 ? "" : "|") + row.columnNames[i] + "(" + StringHelper::int2String(row.columnTypes[i]) +
                ")=" + row.columnValues[i];
    }
    return text;
}

// The same for the columns given by their inner names, in that order.
std::string describe(const ITableData& row, const std::vector<std::string>& order) {
    // A name the row does not have is passed over, so a missing column shows up as a shorter text
    // in the comparison, not as an error here.
    std::string text;
    for (const std::string& name : order) {
        for (int i = 0; i < row.columnCount; ++i) {
            if (row.columnNames[i] == name) {
                // The separator depends on the text so far, not on i, because the first wanted
                // name may stand anywhere in the row.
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
        // A fatal failure in the base SetUp() returns from that function alone, so it has to be
        // checked here before rows() is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The ids returned by addLockedModel() and addTable() tie tables to the model and columns
        // to their table, so parents have to be added first.
        const int model = rows().addLockedModel("M", 1);
        const int person = rows().addTable(model, "Person", "Person_1", 1);
        rows().addColumn(person, "Name", "Name_1", 2, 1);
        rows().addColumn(person, "Age", "Age_1", 1, 1);
        rows().addColumn(person, "Score", "Score_1", 3, 1);
        rows().addColumn(person, "Note", "Note_1", 4, 1);
        rows().addTable(model, "Bare", "Bare_1", 1);
        const int blobs = rows().addTable(model, "Blobs", "Blobs_1", 1);
        rows().addColumn(blobs, "Data", "Data_1", 6, 1);
        // The instance is created after all definitions are in place, and the session returned is
        // owned by instSession_ from here on.
        instSession_.reset(createInstance("M", 1, "inst.db"));
        ASSERT_NE(instSession_, nullptr);
        // Age_1 values 4 and 7 let the tests tell the rows apart by order. Note_1 is not given, so
        // it is NULL in both rows, and the two rows of Person_1 get the IDs 1 and 2.
        ASSERT_EQ(
            runInInstance(StringHelper::GBKToUTF8("insert into Person_1(Name_1,Age_1,Score_1) values('张三',4,0.1);"
                                                  "insert into Person_1(Name_1,Age_1,Score_1) values('Li',7,2.0);"
                                                  "insert into Bare_1(ID) values(5);"))
                .code,
            0);
        // The 1 gives this manager the metadata cache that the form without a column list looks
        // tables up in.
        instManager_ = std::make_unique<InstanceDataManager>(instSession_.get(), 1);
    }

    void TearDown() override {
        // The manager works on the session's raw pointer, so it goes before the base class cleans
        // up.
        instManager_.reset();
        InstanceDatabaseTest::TearDown();
    }

    std::unique_ptr<InstanceDataManager> instManager_;
    // Results pile up here, since getITableData() adds to the list without clearing it.
    std::list<ITableData> found_;
};

TEST_F(InstanceRowQueriesTest, CachedFormSelectsIdFirstAndEchoesItsText) {
    IOrderClause order;
    order.column = "Age_1";
    order.direction = "desc";
    const ResultMsg r =
        echoed([&] { return instManager_->getITableData("Person_1", {condition("Age_1", ">", "3")}, found_, &order); });
    EXPECT_EQ(r.code, 0) << r.msg;
    // After "id" the cached columns, in the cache's order.
    std::vector<MNormalColumn> cached;
    // The expected column order is taken from the cache itself, so the test does not depend on how
    // the cache sorts its columns.
    MTable table;
    instManager_->getMTableCacheByInnerName("Person_1", table);
    instManager_->getMNormalColumnListByTableID(table.ID, cached);
    std::string selectList = "id";
    for (const MNormalColumn& c : cached) {
        selectList += ", " + c.innerName;
    }
    // The two spaces before "where" and the line breaks around the statement are part of the exact
    // text compared.
    EXPECT_EQ(echo_, "\nSELECT " + selectList + " from Person_1  where Age_1>3 order by Age_1 desc\n\n");
    ASSERT_EQ(found_.size(), 2u);
    EXPECT_EQ(found_.front().tableName, "Person_1");
    // The id that the query puts in front plus the four cached columns.
    EXPECT_EQ(found_.front().columnCount, 5);
    EXPECT_EQ(found_.front().columnNames[0], "id");
    const std::vector<std::string> byName = {"id", "Name_1", "Age_1", "Score_1", "Note_1"};
    // The descending order puts Li with age 7 first. The real 2.0 comes back as "2", and the NULL
    // in Note_1 as an empty value.
    EXPECT_EQ(describe(found_.front(), byName), "id(1)=2|Name_1(2)=Li|Age_1(1)=7|Score_1(3)=2|Note_1(4)=");
    // Text comes back in the UTF-8 form it was stored in.
    EXPECT_EQ(describe(found_.back(), byName),
              "id(1)=1|Name_1(2)=" + StringHelper::GBKToUTF8("张三") + "|Age_1(1)=4|Score_1(3)=0.1|Note_1(4)=");

    // A table without column definitions is read by its ID alone; rows of
    // both calls stay in the list.
    echoed([&] { return instManager_->getITableData("Bare_1", {}, found_, nullptr); });
    // With neither conditions nor an order, nothing follows the table name, not even a space.
    EXPECT_EQ(echo_, "\nSELECT id from Bare_1\n\n");
    ASSERT_EQ(found_.size(), 3u);
    EXPECT_EQ(describe(found_.back()), "id(1)=5");
}

// The direction is left unset here, and the rows come back ascending: age 4 before age 7.
TEST_F(InstanceRowQueriesTest, ExplicitFormReadsTheGivenColumnsSilently) {
    IOrderClause order;
    order.column = "Age_1";
    const ResultMsg r = echoed([&] {
        return instManager_->getITableData("Person_1", {columnOf("Age_1", 1), columnOf("Name_1", 2)}, {}, found_,
                                           &order);
    });
    EXPECT_EQ(r.code, 0) << r.msg;
    // Unlike the cached form, this one prints no statement.
    EXPECT_EQ(echo_, "");
    ASSERT_EQ(found_.size(), 2u);
    // Columns keep the caller's order and the kinds it passed, and no id is put in front.
    EXPECT_EQ(describe(found_.front()), "Age_1(1)=4|Name_1(2)=" + StringHelper::GBKToUTF8("张三"));

    // No cache needed: a manager without one reads the same.
    InstanceDataManager uncached(instSession_.get(), 0);
    std::list<ITableData> more;
    EXPECT_EQ(uncached.getITableData("Bare_1", {columnOf("ID", 1)}, {}, more, nullptr).code, 0);
    ASSERT_EQ(more.size(), 1u);
    // The column is reported under the name as requested, "ID", where the cached form reports
    // "id".
    EXPECT_EQ(describe(more.front()), "ID(1)=5");
}

TEST_F(InstanceRowQueriesTest, RefusesWhatIsNotCachedOrNotSafeWithoutRunningAnything) {
    IOrderClause badColumn;
    badColumn.column = "Age_1; drop table Person_1";
    IOrderClause badDirection;
    badDirection.column = "Age_1";
    badDirection.direction = "desc, (select 1)";
    // One more than a row can hold: 80 + 1 = 81, the two numbers in the expected message.
    std::vector<MNormalColumn> tooMany(ITableData::MaxColumns + 1, columnOf("Age_1", 1));

    struct Case {
        std::function<ResultMsg()> query;
        std::string message;
    };
    // The lower-case "person_1" is refused although SQLite itself ignores case in table names, so
    // the cache lookup compares exactly. The forms differ in their message too: an unknown table
    // is "not found" with the cache, while the explicit form checks the spelling of the name.
    const std::vector<Case> cases = {
        {[&] { return instManager_->getITableData("person_1", {}, found_, nullptr); },
         "元数据缓冲池未找到指定Table：person_1"},
        {[&] { return instManager_->getITableData("", {}, found_, nullptr); }, "元数据缓冲池未找到指定Table："},
        {[&] { return instManager_->getITableData("Person_1", {}, found_, &badColumn); },
         "排序列名不合法：Age_1; drop table Person_1"},
        {[&] { return instManager_->getITableData("Person_1", {}, found_, &badDirection); },
         "排序方向不合法：desc, (select 1)"},
        {[&] { return instManager_->getITableData("Person_1 where 1=1", {columnOf("Age_1", 1)}, {}, found_, nullptr); },
         "表名不合法：Person_1 where 1=1"},
        {[&] { return instManager_->getITableData("Person_1", {columnOf("count(*)", 1)}, {}, found_, nullptr); },
         "列名不合法：count(*)"},
        {[&] { return instManager_->getITableData("Person_1", tooMany, {}, found_, nullptr); }, "查询列数超出 80：81"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = echoed(c.query);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_EQ(r.msg, c.message);
        EXPECT_EQ(echo_, "") << c.message;
    }
    EXPECT_TRUE(found_.empty());
    // Both rows are still there, so the "drop table" text in the order column did not reach the
    // database.
    EXPECT_EQ(runInInstance("select count(*) from Person_1;").msg, "2;");

    InstanceDataManager withoutSession(nullptr, 0);
    const ResultMsg none = withoutSession.getITableData("Person_1", {}, found_, nullptr);
    // A missing session is reported with code 0, so the code alone does not prove that rows were
    // read; the message tells the difference.
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.msg, "_pSession = NULL !");
}

TEST_F(InstanceRowQueriesTest, ARowQueryThatCannotReadEveryRowFails) {
    // Enough rows to fill many pages, so that damage in the file falls among them. With the two
    // rows from SetUp() the table holds 20002.
    ASSERT_EQ(runInInstance(cvntest::withNumbersUpTo(20000) +
                            "insert into Person_1(Name_1, Age_1, Score_1) select 'name ' || i, i, i / 4.0 from n;")
                  .code,
              0);
    // Its first pages, the information row among them, are intact.
    const std::unique_ptr<CVNSession> damaged = openDamagedCopy("inst.db", cvntest::pageCountOf("inst.db") / 2);
    ASSERT_NE(damaged, nullptr);
    // Declared after the session it uses, so it is destroyed before it.
    InstanceDataManager manager(damaged.get(), 1);

    const std::vector<std::function<ResultMsg(std::list<ITableData>&)>> queries = {
        [&](std::list<ITableData>& rows) { return manager.getITableData("Person_1", {}, rows, nullptr); },
        [&](std::list<ITableData>& rows) {
            return manager.getITableData("Person_1", {columnOf("Name_1", 2), columnOf("Age_1", 1)}, {}, rows,
                                         nullptr);
        },
    };
    for (const auto& query : queries) {
        std::list<ITableData> rows;
        const ResultMsg r = echoed([&] { return query(rows); });
        // 11 is SQLite's SQLITE_CORRUPT. Reaching the damage has to count as a failure and not as
        // the end of the rows, or a short list would pass for a complete one.
        EXPECT_EQ(r.code, 11);
        EXPECT_EQ(r.msg, "database disk image is malformed");
        EXPECT_LT(rows.size(), 20002u);  // the rows read before the damage may stay
    }
}

// An empty table with a blob column reads without trouble, because the exception comes up only
// when a row is converted.
TEST_F(InstanceRowQueriesTest, BlobColumnThrowsAtTheFirstRowAfterReleasingTheQuery) {
    const ResultMsg empty = echoed([&] { return instManager_->getITableData("Blobs_1", {}, found_, nullptr); });
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(found_.empty());

    // Even a NULL value triggers the exception: the kind of the column decides, not its content.
    ASSERT_EQ(runInInstance("insert into Blobs_1(Data_1) values(NULL);").code, 0);
    const char* thrown = nullptr;
    // The output is captured by hand so that the capture is ended after the catch, whether or not
    // the call throws.
    testing::internal::CaptureStdout();
    try {
        instManager_->getITableData("Blobs_1", {}, found_, nullptr);
    } catch (const char* text) {
        thrown = text;
    }
    testing::internal::GetCapturedStdout();
    ASSERT_NE(thrown, nullptr);
    EXPECT_STREQ(thrown, "Bolb 数据查询返回功能还未实现！");
    EXPECT_TRUE(found_.empty());
    // Nothing of the query is left open: the table can be dropped at once.
    EXPECT_EQ(runInInstance("drop table Blobs_1;").code, 0);
}

TEST_F(InstanceRowQueriesTest, ARecordCutShortByABlobColumnIsDroppedAndEarlierRowsStay) {
    ASSERT_EQ(instManager_->getITableData("Bare_1", {columnOf("ID", 1)}, {}, found_, nullptr).code, 0);
    ASSERT_EQ(found_.size(), 1u);

    // The blob kind comes after a column already filled in the record.
    const char* thrown = nullptr;
    try {
        // Name_1 really holds text; the kind 6 passed for it is what makes the read throw. By then
        // Age_1 is already in the record, which must not reach the list half filled.
        instManager_->getITableData("Person_1", {columnOf("Age_1", 1), columnOf("Name_1", 6)}, {}, found_, nullptr);
    } catch (const char* text) {
        thrown = text;
    }
    ASSERT_NE(thrown, nullptr);
    ASSERT_EQ(found_.size(), 1u);
    EXPECT_EQ(found_.front().tableName, "Bare_1");
    EXPECT_EQ(describe(found_.front()), "ID(1)=5");
}

TEST_F(InstanceRowQueriesTest, IntegersAndIdsBeyond32BitsReadBackExactly) {
    // Written and committed the way an application writes rows.
    const std::vector<std::pair<std::string, std::string>> written = {
        {"5000000000", "4294967297"},
        {"5000000001", "9223372036854775807"},
        {"5000000002", "-9223372036854775808"},
        {"5000000003", "-2147483648"},  // inside the range, as today
    };
    for (const auto& [id, age] : written) {
        TableRowBuilder row("Person_1");
        row.add("ID", 1, id).add("Age_1", 1, age);
        ASSERT_EQ(instManager_->addITableData(row.row(), 0).code, 0);
    }
    const ResultMsg committed = echoed([&] { return instSession_->commit(); });
    ASSERT_EQ(committed.code, 0) << committed.msg;
    ASSERT_EQ(runInInstance("select count(*) from Person_1 where ID = 5000000000 and Age_1 = 4294967297;").msg, "1;");

    IOrderClause byId;
    byId.column = "ID";
    const std::list<IQueryCondition> big = {condition("ID", " >= ", "5000000000")};
    std::list<ITableData> cached;
    ASSERT_EQ(echoed([&] { return instManager_->getITableData("Person_1", big, cached, &byId); }).code, 0);
    std::list<ITableData> explicitly;
    ASSERT_EQ(instManager_->getITableData("Person_1", {columnOf("ID", 1), columnOf("Age_1", 1)}, big, explicitly, &byId)
                  .code,
              0);
    ASSERT_EQ(cached.size(), written.size());
    ASSERT_EQ(explicitly.size(), written.size());
    auto cachedRow = cached.begin();
    auto explicitRow = explicitly.begin();
    for (const auto& [id, age] : written) {
        EXPECT_EQ(describe(*cachedRow++, {"id", "Age_1"}), "id(1)=" + id + "|Age_1(1)=" + age);
        EXPECT_EQ(describe(*explicitRow++), "ID(1)=" + id + "|Age_1(1)=" + age);
    }
}
