/*
 * Checks the in-memory copy of table and column definitions that a manager keeps for one instance
 * database. A load takes the model name and version from the information row of the instance file,
 * then reads the matching definitions from the metadata library that the session's service leads
 * to. Lookups are answered from that copy, so they still work when the library can no longer be
 * reached. The tests cover the matching rules for names, refused arguments, failed loads that must
 * leave the copy unchanged, and names outside ASCII, which go in either as GBK or as stored.
 */
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "support/InstanceDatabaseTest.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace CorvaneSpace;

// Model M version 1: Person (Person_1: Name_1 text, Age_1 integer) and two
// tables named Orders (Orders_1, then Orders_3), each with a column Total.
class InstanceMetadataCacheTest : public cvntest::InstanceDatabaseTest {
protected:
    void SetUp() override {
        InstanceDatabaseTest::SetUp();
        // The base SetUp can skip or fail without ending this function, and the metadata library
        // is needed from here on.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const int model = rows().addLockedModel("M", 1);
        person_ = rows().addTable(model, "Person", "Person_1", 1);
        rows().addColumn(person_, "Name", "Name_1", 2, 1);
        rows().addColumn(person_, "Age", "Age_1", 1, 1);
        orders1_ = rows().addTable(model, "Orders", "Orders_1", 1);
        rows().addColumn(orders1_, "Total", "Total_1", 3, 1);
        orders3_ = rows().addTable(model, "Orders", "Orders_3", 1);
        rows().addColumn(orders3_, "Total", "Total_3", 3, 1);
        // The definitions above come first because the instance file is created from them. The
        // fixture owns the session on the new file.
        instSession_.reset(createInstance("M", 1, "inst.db"));
        ASSERT_NE(instSession_, nullptr);
    }

    // Ids given by the metadata library, used to tell which definition a lookup returned; the two
    // Orders tables share a name and differ here.
    int person_ = 0;
    int orders1_ = 0;
    int orders3_ = 0;
};

TEST_F(InstanceMetadataCacheTest, LoadsTheModelVersionOfTheInformationRow) {
    // The second argument 1 loads the cache during construction; with 0 it stays empty until
    // initialMetaDataCache() is called.
    InstanceDataManager manager(instSession_.get(), 1);

    MTable table;
    EXPECT_EQ(manager.getMTableCacheByID(person_, table).msg, "");
    EXPECT_EQ(table.innerName, "Person_1");

    MTable byInner;
    EXPECT_EQ(manager.getMTableCacheByInnerName("Orders_3", byInner).code, 0);
    EXPECT_EQ(byInner.ID, orders3_);
    // A lookup that finds nothing leaves the out argument as it was, so a value set beforehand is
    // how these tests recognise a miss.
    MTable untouched;
    untouched.Name = "kept";
    manager.getMTableCacheByInnerName("orders_3", untouched);  // letter case counts here
    EXPECT_EQ(untouched.Name, "kept");

    std::string inner = "kept";
    manager.getMTableInnerNameByName("orders", inner);  // not here: the first Orders wins
    EXPECT_EQ(inner, "Orders_1");

    std::string column = "kept";
    // The two names follow different rules: the table's inner name must match exactly, while the
    // column name is compared without regard to case, so "TOTAL" finds Total and gives Total_3.
    EXPECT_EQ(manager.getMNormalColInnerNameByName("Orders_3", "TOTAL", column).code, 0);
    EXPECT_EQ(column, "Total_3");
    column = "kept";
    manager.getMNormalColInnerNameByName("Nowhere", "Total", column);
    EXPECT_EQ(column, "kept");

    std::vector<MNormalColumn> columns;
    manager.getMNormalColumnListByTableID(person_, columns);
    // The list is not cleared first: two columns per call make four after two calls. Callers that
    // reuse a vector have to clear it themselves.
    manager.getMNormalColumnListByTableID(person_, columns);  // appends again
    ASSERT_EQ(columns.size(), 4u);
    std::multiset<std::string> names;
    for (const MNormalColumn& c : columns) {
        names.insert(c.innerName);
    }
    // Compared as a multiset because the order of the columns is not part of what is checked,
    // while each name must occur exactly twice.
    EXPECT_EQ(names, (std::multiset<std::string>{"Age_1", "Age_1", "Name_1", "Name_1"}));
    EXPECT_EQ(columns[0].innerName, columns[2].innerName);  // the second call in the same order

    // A reload reads the same version again: the lists are refilled, not doubled.
    EXPECT_EQ(manager.initialMetaDataCache().code, 0);
    columns.clear();
    manager.getMNormalColumnListByTableID(person_, columns);
    // Two columns again after the second load; had the load added to its lists, there would be
    // four.
    EXPECT_EQ(columns.size(), 2u);
}

TEST_F(InstanceMetadataCacheTest, EmptyCacheAndRefusedArgumentsLeaveOutArgumentsAlone) {
    InstanceDataManager manager(instSession_.get(), 0);
    MTable table;
    table.Name = "kept";
    // Starts with one element, so the final size of 1 shows that the calls neither cleared the
    // vector nor added to it.
    std::vector<MNormalColumn> columns(1);

    EXPECT_EQ(manager.getMTableCacheByInnerName("Person_1", table).msg, "");
    EXPECT_EQ(manager.getMNormalColumnListByTableID(person_, columns).msg, "");

    // Refused arguments give code 0 with a message, while a plain miss gives an empty message. The
    // text is the only sign that the lookup was not carried out.
    const ResultMsg byZero = manager.getMTableCacheByID(0, table);
    EXPECT_EQ(byZero.code, 0);
    EXPECT_EQ(byZero.msg, " tableId <=0 ");
    const ResultMsg byNegative = manager.getMNormalColumnListByTableID(-3, columns);
    EXPECT_EQ(byNegative.code, 0);
    EXPECT_EQ(byNegative.msg, " tableId <=0 ");
    const ResultMsg byEmpty = manager.getMTableCacheByInnerName("", table);
    EXPECT_EQ(byEmpty.code, 0);
    EXPECT_EQ(byEmpty.msg, " tableName.length() <= 0 ");

    EXPECT_EQ(table.Name, "kept");
    EXPECT_EQ(columns.size(), 1u);
}

TEST_F(InstanceMetadataCacheTest, NamesWithAZeroByteFindNothing) {
    InstanceDataManager manager(instSession_.get(), 1);
    // Cut at the zero byte, each name would find Person_1 or its Name_1.
    const std::string table("Person_1\0x", 10);
    MTable found;
    found.Name = "kept";
    std::string inner = "kept";
    std::string column = "kept";
    // Covers each place where a name comes in, including the table and the column argument of the
    // same lookup. Unlike an id of 0 or an empty name, these are refused with code 1.
    const ResultMsg results[] = {
        manager.getMTableCacheByInnerName(table, found),
        manager.getMTableInnerNameByName(std::string("Person\0x", 8), inner),
        manager.getMNormalColInnerNameByName(table, "Name", column),
        manager.getMNormalColInnerNameByName("Person_1", std::string("Name\0x", 6), column),
    };
    for (const ResultMsg& r : results) {
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.msg.find("含有零字节"), std::string::npos) << r.msg;
    }
    EXPECT_EQ(found.Name, "kept");
    EXPECT_EQ(inner, "kept");
    EXPECT_EQ(column, "kept");

    std::list<ITableData> rows;
    // Reading rows applies the same check to its table name and leaves the list empty.
    EXPECT_EQ(manager.getITableData(table, std::list<IQueryCondition>(), rows, nullptr).code, 1);
    EXPECT_TRUE(rows.empty());
}

TEST_F(InstanceMetadataCacheTest, LoadFailuresLeaveTheCacheAsItWas) {
    // A file without an information table: the manager is made all the same.
    std::unique_ptr<CVNSession> empty;
    {
        CVNSession* made = nullptr;
        ASSERT_EQ(service_->createSession("empty.db", made).code, 0);
        empty.reset(made);
    }
    // The load fails inside the constructor, which cannot return a result, so it is repeated
    // explicitly to see the code and message.
    InstanceDataManager onEmpty(empty.get(), 1);
    const ResultMsg noInfo = onEmpty.initialMetaDataCache();
    EXPECT_NE(noInfo.code, 0);
    EXPECT_EQ(noInfo.msg, "未找到当前EntityModel的信息");

    // A loaded cache whose session lost its service cannot reach the
    // metadata library any more; what it holds stays.
    InstanceDataManager loaded(instSession_.get(), 1);
    // The other holders go first and the service last. instSession_ stays open, so the loaded
    // manager still has a session, only without a service behind it.
    empty.reset();
    delete session_;
    // The session was deleted by hand, so the pointer is cleared and does not dangle.
    session_ = nullptr;
    rows_.reset();
    service_.reset();
    const ResultMsg noService = loaded.initialMetaDataCache();
    EXPECT_EQ(noService.code, 1);
    EXPECT_FALSE(noService.msg.empty());
    MTable table;
    loaded.getMTableCacheByInnerName("Person_1", table);
    // Answered from memory: neither the metadata session nor the service exists at this point.
    EXPECT_EQ(table.ID, person_);

    InstanceDataManager withoutSession(nullptr, 1);
    const ResultMsg none = withoutSession.initialMetaDataCache();
    // Code 0 again for a missing session, in contrast to the code 1 for a session without its
    // service.
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.msg, "_pSession = NULL !");
}

TEST_F(InstanceMetadataCacheTest, AFailedMetadataReadIsTheResultOfTheLoad) {
    InstanceDataManager loaded(instSession_.get(), 1);
    struct Case {
        std::string breakIt;  // makes one read of the load fail; undone with restore
        std::string restore;
        std::string msg;
    };
    // Each entry breaks one read: the model table as a whole, then one column each of the model,
    // table and column definitions. The later reads fail after earlier ones have succeeded, which
    // is where a half-replaced cache would show.
    const std::vector<Case> cases = {
        {"alter table T_M_EntityModel rename to Gone;", "alter table Gone rename to T_M_EntityModel;",
         "no such table: T_M_EntityModel"},
        {"alter table T_M_EntityModel rename column Description to Other;",
         "alter table T_M_EntityModel rename column Other to Description;", "no such column: Description"},
        {"alter table T_M_EntityTable rename column countType to Other;",
         "alter table T_M_EntityTable rename column Other to countType;", "no such column: countType"},
        {"alter table T_M_NormalColumn rename column isIndex to Other;",
         "alter table T_M_NormalColumn rename column Other to isIndex;", "no such column: A.isIndex"},
    };
    for (const Case& c : cases) {
        mustRun(c.breakIt);
        // Made while the definitions are broken, and without a load, so its cache is known to be
        // empty before the explicit attempt.
        InstanceDataManager fresh(instSession_.get(), 0);
        for (InstanceDataManager* manager : {&loaded, &fresh}) {
            const ResultMsg r = manager->initialMetaDataCache();
            EXPECT_EQ(r.code, 1) << c.msg;
            EXPECT_EQ(r.msg, c.msg);
        }
        // Neither cache changed: the loaded one still answers, the fresh one
        // still holds nothing.
        MTable table;
        loaded.getMTableCacheByInnerName("Person_1", table);
        EXPECT_EQ(table.ID, person_) << c.msg;
        MTable none;
        fresh.getMTableCacheByInnerName("Person_1", none);
        // A new MTable has ID 0, so 0 here means that the lookup found nothing.
        EXPECT_EQ(none.ID, 0) << c.msg;
        // The checks in this loop do not end the test when they fail, so the restore runs and the
        // next case starts from intact definitions.
        mustRun(c.restore);
    }

    // A model version that is not stored is no failure: the model record
    // stays, and the lists are read again for it.
    ASSERT_EQ(runInInstance("update T_I_EntityModelInstanceInfo set version = 9;").code, 0);
    EXPECT_EQ(loaded.initialMetaDataCache().code, 0);
    MTable table;
    loaded.getMTableCacheByInnerName("Person_1", table);
    EXPECT_EQ(table.ID, person_);
}

// Names outside ASCII, stored as UTF-8: model 模型 version 1 with a table
// 订单 (订单_1) and its column 金额 (金额_1, real), and its instance database.
class InstanceMetadataCacheNamesTest : public cvntest::InstanceDatabaseTest {
protected:
    void SetUp() override {
        InstanceDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Model, table and column all have names outside ASCII, so every step from creation to
        // lookup has to handle the encoding, not just the last one.
        const int model = rows().addLockedModel("模型", 1);
        table_ = rows().addTable(model, "订单", "订单_1", 1);
        rows().addColumn(table_, "金额", "金额_1", 3, 1);
        instSession_.reset(createInstance("模型", 1, "inst.db"));
        ASSERT_NE(instSession_, nullptr);
    }

    int table_ = 0;
};

TEST_F(InstanceMetadataCacheNamesTest, GbkNamesFindTheirStoredDefinitions) {
    InstanceDataManager manager(instSession_.get(), 1);
    MTable found;
    manager.getMTableCacheByInnerName("订单_1", found);
    EXPECT_EQ(found.ID, table_);
    std::string inner;
    manager.getMTableInnerNameByName("订单", inner);
    // Names come out of the cache as UTF-8, whatever encoding was passed in, so the expected value
    // is converted before comparing.
    EXPECT_EQ(inner, StringHelper::GBKToUTF8("订单_1"));
    std::string column;
    manager.getMNormalColInnerNameByName("订单_1", "金额", column);
    EXPECT_EQ(column, StringHelper::GBKToUTF8("金额_1"));
}

TEST_F(InstanceMetadataCacheNamesTest, NamesAsTheCacheHandsThemOutFindTheirDefinitions) {
    InstanceDataManager manager(instSession_.get(), 1);

    // Each name goes on to the next lookup as it came out of the last one.
    std::string inner;
    manager.getMTableInnerNameByName("订单", inner);
    MTable found;
    EXPECT_EQ(manager.getMTableCacheByInnerName(inner, found).code, 0);
    EXPECT_EQ(found.ID, table_);
    std::string column;
    // Mixes the two forms in one call: the table name as the cache returned it, the column name as
    // written in the source. Each argument therefore has to be recognised by itself.
    manager.getMNormalColInnerNameByName(inner, "金额", column);
    EXPECT_EQ(column, StringHelper::GBKToUTF8("金额_1"));
    std::string again;
    // The same lookup with both names already in UTF-8 must give the same column; converting them
    // a second time would spoil them.
    manager.getMNormalColInnerNameByName(inner, StringHelper::GBKToUTF8("金额"), again);
    EXPECT_EQ(again, column);
    std::string byStoredName;
    manager.getMTableInnerNameByName(found.Name, byStoredName);
    EXPECT_EQ(byStoredName, inner);

    // The names returned by the cache are put into the SQL as they are, which shows that they
    // match the table and column actually created in the file.
    ASSERT_EQ(runInInstance("insert into " + inner + "(" + column + ") values(2.5);").code, 0);
    std::list<ITableData> rows;
    std::string printed;
    const ResultMsg read = cvntest::capturingStdout(
        [&] { return manager.getITableData(inner, std::list<IQueryCondition>(), rows, nullptr); }, printed);
    EXPECT_EQ(read.code, 0) << read.msg;
    ASSERT_EQ(rows.size(), 1u);
    // Index 1 is the column after ID. Only the first three characters are compared, so digits
    // following 2.5 in the printed number do not matter.
    EXPECT_EQ(rows.front().columnValues[1].substr(0, 3), "2.5");
}
