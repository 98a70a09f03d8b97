#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"
#include "support/MetaLibraryTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <ostream>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

std::string tableRow(int id, const std::string& name, int owner, int isDeleted = 0) {
    return "insert into T_M_EntityTable values(" + StringHelper::int2String(id) + ",'" + name + "',3,'d'," +
           StringHelper::int2String(owner) + "," + StringHelper::int2String(isDeleted) + ",2,4,'shown','" + name +
           "_in',6);";
}

std::string linkRow(int model, int table) {
    return "insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(" +
           StringHelper::int2String(model) + "," + StringHelper::int2String(table) + ");";
}

std::string modelRow(int id) {
    return "insert into T_M_EntityModel(ID,Name,Version,Type) values(" + StringHelper::int2String(id) +
           ",'m',1,'0');";
}

struct Listed {
    int id;
    int owner;
    bool operator==(const Listed& o) const { return id == o.id && owner == o.owner; }
};

std::ostream& operator<<(std::ostream& out, const Listed& l) { return out << "{" << l.id << "," << l.owner << "}"; }

std::vector<Listed> listed(const std::list<MTable>& tables) {
    std::vector<Listed> out;
    for (const MTable& t : tables) {
        out.push_back({t.ID, t.T_M_EntityModelID});
    }
    return out;
}

}  // namespace

class MetaTableDefinitionsTest : public cvntest::MetaLibraryTest {};

TEST_F(MetaTableDefinitionsTest, GetMTableByIdFillsEveryField) {
    run(tableRow(7, "Orders", 3, 1));
    MTable table;
    const ResultMsg r = manager_->getMTableById(7, table);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    EXPECT_EQ(table.ID, 7);
    EXPECT_EQ(table.Name, "Orders");
    EXPECT_EQ(table.Version, 3);
    EXPECT_EQ(table.Description, "d");
    EXPECT_EQ(table.T_M_EntityModelID, 3);
    EXPECT_EQ(table.isDeleted, 1);
    EXPECT_EQ(table.addVersion, 2);
    EXPECT_EQ(table.delVersion, 4);
    EXPECT_EQ(table.DisplayName, "shown");
    EXPECT_EQ(table.innerName, "Orders_in");
    EXPECT_EQ(table.countType, 6);

    MTable untouched;
    untouched.Name = "kept";
    EXPECT_EQ(manager_->getMTableById(8, untouched).code, 0);
    EXPECT_EQ(untouched.ID, 0);
    EXPECT_EQ(untouched.Name, "kept");
}

TEST_F(MetaTableDefinitionsTest, ModelTablesListOwnedOnesFirstAndLinkedOnesNotOwned) {
    run(modelRow(3) + modelRow(5));
    // 1: owned by 3 and linked to it; 2: owned by 3, deleted, linked to it;
    // 3: owned by 5, linked to 3 twice; 4: owned by 3, not linked;
    // 5: owned by 3 with a deletion mark, not linked.
    run(tableRow(1, "a", 3) + tableRow(2, "b", 3, 1) + tableRow(3, "c", 5) + tableRow(4, "d", 3) +
        tableRow(5, "e", 3, 2) + linkRow(3, 3) + linkRow(3, 1) + linkRow(3, 2) + linkRow(3, 3) + linkRow(5, 4));

    std::list<MTable> tables(1);
    tables.front().ID = 99;
    const ResultMsg r = manager_->getMTableListByEntityModelId(3, tables);
    EXPECT_EQ(r.code, 0);
    std::vector<Listed> got = listed(tables);
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], (Listed{99, -1}));
    // Owned ones in the order the database gives them.
    EXPECT_EQ((std::vector<Listed>(got.begin() + 1, got.begin() + 3)), (std::vector<Listed>{{1, 3}, {4, 3}}));
    // Linked ones: no owner read; the doubly linked table twice.
    std::vector<Listed> linked(got.begin() + 3, got.end());
    std::sort(linked.begin(), linked.end(), [](const Listed& a, const Listed& b) { return a.id < b.id; });
    EXPECT_EQ(linked, (std::vector<Listed>{{2, -1}, {3, -1}, {3, -1}}));

    const MTable& fromLink = *std::next(tables.begin(), 3);
    EXPECT_FALSE(fromLink.Name.empty());
    EXPECT_EQ(fromLink.innerName, fromLink.Name + "_in");
    EXPECT_EQ(fromLink.countType, 6);
    EXPECT_EQ(fromLink.delVersion, 4);
}

TEST_F(MetaTableDefinitionsTest, LinkedModelIdsSkipModelsThatAreGone) {
    run(modelRow(3) + modelRow(5) + tableRow(1, "a", 3) + linkRow(3, 1) + linkRow(5, 1) + linkRow(9, 1) +
        linkRow(3, 2));
    std::list<int> ids{42};
    EXPECT_EQ(manager_->getEntityModelIDListTableLinked(1, ids).code, 0);
    ids.sort();
    EXPECT_EQ(ids, (std::list<int>{3, 5, 42}));
    std::list<int> none;
    EXPECT_EQ(manager_->getEntityModelIDListTableLinked(7, none).code, 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(MetaTableDefinitionsTest, FailedReadsPassTheirResultOn) {
    run("drop table T_M_R_ModelTable;" + tableRow(1, "a", 3));
    std::list<MTable> tables;
    const ResultMsg listedResult = manager_->getMTableListByEntityModelId(3, tables);
    EXPECT_NE(listedResult.code, 0);  // the linked query's failure
    EXPECT_EQ(listed(tables), (std::vector<Listed>{{1, 3}}));
    std::list<int> ids;
    EXPECT_NE(manager_->getEntityModelIDListTableLinked(1, ids).code, 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(MetaTableDefinitionsTest, ReadsWithoutASessionTouchNothing) {
    MetaDataManager orphan(nullptr);
    MTable table;
    table.ID = 5;
    std::list<MTable> tables;
    std::list<int> ids;
    for (const ResultMsg& r : {orphan.getMTableById(1, table), orphan.getMTableListByEntityModelId(1, tables),
                               orphan.getEntityModelIDListTableLinked(1, ids)}) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    EXPECT_EQ(table.ID, 5);
    EXPECT_TRUE(tables.empty());
    EXPECT_TRUE(ids.empty());
}
