// Stored integers that an int field cannot hold: every read of the service
// that maps them into a record fails with a message naming the cell, instead
// of handing out a clamped number.
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"
#include "support/InstanceDatabaseTest.h"
#include "support/SqliteFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <ostream>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

const char kLibrary[] = "CVNConfig.cvn";
const char kInstance[] = "inst.db";

std::string beyondInt(const std::string& cell) { return "存储的整数超出 int 范围：" + cell; }

}  // namespace

// Model M version 1 (ID 1, locked) with table Person (ID 1, inner name
// Person_1, linked to it) and its column Age (ID 1), folder F (ID 1) of the
// model holding Person, and the instance database inst.db of the version.
class StoredIntegersTest : public cvntest::InstanceDatabaseTest {
public:
    MetaDataManager& library() { return *manager_; }
    InstanceDataManager instance() { return InstanceDataManager(instSession_.get(), 0); }

protected:
    void SetUp() override {
        InstanceDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const int model = rows().addLockedModel("M", 1);
        const int person = rows().addTable(model, "Person", "Person_1", 1);
        rows().addColumn(person, "Age", "Age_1", 1, 1);
        mustRun("insert into T_M_Folder(Name,Description,folderType,T_M_FolderID,T_M_EntityModelID) "
                "values('F','',1,-1," + num(model) + ");"
                "insert into T_M_R_FolderTable(T_M_EntityTableID,T_M_FolderID) values(" + num(person) + ",1);");
        instSession_.reset(createInstance("M", 1, kInstance));
        ASSERT_NE(instSession_, nullptr);
    }
};

namespace {

struct StoredIntCase {
    const char* name;
    const char* file;  // the file the value is written into
    const char* sql;
    std::function<ResultMsg(StoredIntegersTest&)> read;
    std::string message;
};

void PrintTo(const StoredIntCase& c, std::ostream* os) { *os << c.name; }

// A single-record read must leave the caller's record as it was.
template <typename Record>
ResultMsg keepsRecord(const std::function<ResultMsg(Record&)>& read) {
    Record record;
    record.Name = "kept";
    const ResultMsg result = read(record);
    EXPECT_EQ(record.Name, "kept");
    EXPECT_EQ(record.ID, 0);
    return result;
}

const std::vector<StoredIntCase>& storedIntCases() {
    static const std::vector<StoredIntCase> cases = {
        {"ModelById", kLibrary, "update T_M_EntityModel set Version = 5000000000;",
         [](StoredIntegersTest& t) {
             return keepsRecord<MEntityModel>([&](MEntityModel& m) { return t.library().getEntityModelByID(1, m); });
         },
         beyondInt("T_M_EntityModel.Version = 5000000000")},
        {"ModelTypeText", kLibrary, "update T_M_EntityModel set Type = '9223372036854775807';",
         [](StoredIntegersTest& t) {
             return keepsRecord<MEntityModel>(
                 [&](MEntityModel& m) { return t.library().getEntityModelByVersion(1, "M", m); });
         },
         beyondInt("T_M_EntityModel.Type = 9223372036854775807")},
        // Clamped, the highest version would have been numbered past.
        {"HighestVersion", kLibrary, "update T_M_EntityModel set Version = 5000000000;",
         [](StoredIntegersTest& t) {
             MEntityModel next;
             next.Name = "M";
             return t.library().addEntityModel(next);
         },
         beyondInt("T_M_EntityModel.max(version) = 5000000000")},
        {"TableById", kLibrary, "update T_M_EntityTable set T_M_EntityModelID = 5000000000;",
         [](StoredIntegersTest& t) {
             return keepsRecord<MTable>([&](MTable& table) { return t.library().getMTableById(1, table); });
         },
         beyondInt("T_M_EntityTable.T_M_EntityModelID = 5000000000")},
        {"OwnedTables", kLibrary, "update T_M_EntityTable set countType = 4294967297;",
         [](StoredIntegersTest& t) {
             std::list<MTable> tables;
             const ResultMsg r = t.library().getMTableListByEntityModelId(1, tables);
             EXPECT_TRUE(tables.empty());
             return r;
         },
         beyondInt("T_M_EntityTable.countType = 4294967297")},
        {"LinkedTables", kLibrary, "update T_M_EntityTable set T_M_EntityModelID = 2, addVersion = 5000000000;",
         [](StoredIntegersTest& t) {
             std::list<MTable> tables;
             const ResultMsg r = t.library().getMTableListByEntityModelId(1, tables);
             EXPECT_TRUE(tables.empty());
             return r;
         },
         beyondInt("T_M_EntityTable.addVersion = 5000000000")},
        {"LinkedModelIds", kLibrary,
         "update T_M_EntityModel set ID = 5000000000; update T_M_R_ModelTable set T_M_EntityModelID = 5000000000;",
         [](StoredIntegersTest& t) {
             std::list<int> ids;
             const ResultMsg r = t.library().getEntityModelIDListTableLinked(1, ids);
             EXPECT_TRUE(ids.empty());
             return r;
         },
         beyondInt("T_M_EntityModel.ID = 5000000000")},
        {"ColumnById", kLibrary, "update T_M_NormalColumn set MaxLength = 4294967297;",
         [](StoredIntegersTest& t) {
             return keepsRecord<MNormalColumn>(
                 [&](MNormalColumn& c) { return t.library().getMNormalColumnById(1, c); });
         },
         beyondInt("T_M_NormalColumn.MaxLength = 4294967297")},
        {"VisibleColumns", kLibrary, "update T_M_NormalColumn set FkTableID = -9223372036854775808;",
         [](StoredIntegersTest& t) {
             std::list<MNormalColumn> columns;
             const ResultMsg r = t.library().getMNormalColumnListByEntityModelId(1, columns, 0);
             EXPECT_TRUE(columns.empty());
             return r;
         },
         beyondInt("T_M_NormalColumn.FkTableID = -9223372036854775808")},
        {"FolderById", kLibrary, "update T_M_Folder set T_M_EntityModelID = 5000000000;",
         [](StoredIntegersTest& t) {
             return keepsRecord<MFolder>([&](MFolder& f) { return t.library().getMFolderById(1, f); });
         },
         beyondInt("T_M_Folder.T_M_EntityModelID = 5000000000")},
        {"TablesInFolders", kLibrary,
         "update T_M_Folder set ID = 5000000000; update T_M_R_FolderTable set T_M_FolderID = 5000000000;",
         [](StoredIntegersTest& t) {
             std::list<MTableOfFolder> tables;
             const ResultMsg r = t.library().getMTablesFromEntityModel(1, tables);
             EXPECT_TRUE(tables.empty());
             return r;
         },
         beyondInt("T_M_Folder.ID = 5000000000")},
        {"InstanceInformation", kInstance, "update T_I_EntityModelInstanceInfo set version = 5000000000;",
         [](StoredIntegersTest& t) {
             IEntityModel info;
             info.name = "kept";
             const ResultMsg r = t.instance().getEntityModelInstanceInfo(info);
             EXPECT_EQ(info.name, "kept");
             EXPECT_EQ(info.version, 0);
             return r;
         },
         beyondInt("T_I_EntityModelInstanceInfo.version = 5000000000")},
        // The cache load answers a failed information read with its own
        // message, and any other failed read as that read gave it.
        {"CacheOfInformation", kInstance, "update T_I_EntityModelInstanceInfo set isEncrypted = 5000000000;",
         [](StoredIntegersTest& t) { return t.instance().initialMetaDataCache(); }, "未找到当前EntityModel的信息"},
        {"CacheOfColumns", kLibrary, "update T_M_NormalColumn set NumPresision = 4294967297;",
         [](StoredIntegersTest& t) {
             InstanceDataManager manager = t.instance();
             const ResultMsg r = manager.initialMetaDataCache();
             MTable cached;
             manager.getMTableCacheByInnerName("Person_1", cached);
             EXPECT_EQ(cached.ID, 0);  // the cache stays empty
             return r;
         },
         beyondInt("T_M_NormalColumn.NumPresision = 4294967297")},
    };
    return cases;
}

}  // namespace

class StoredIntegerReadTest : public StoredIntegersTest, public testing::WithParamInterface<StoredIntCase> {};

TEST_P(StoredIntegerReadTest, FailsNamingTheCellInsteadOfClampingIt) {
    const StoredIntCase& c = GetParam();
    ASSERT_TRUE(cvntest::writeWithSqlite(c.file, c.sql));
    const ResultMsg r = echoed([&] { return c.read(*this); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, c.message);
}

INSTANTIATE_TEST_SUITE_P(EveryRead, StoredIntegerReadTest, testing::ValuesIn(storedIntCases()),
                         [](const testing::TestParamInfo<StoredIntCase>& info) { return info.param.name; });

TEST_F(StoredIntegersTest, RowsReadBeforeTheFailedRowStay) {
    ASSERT_TRUE(
        cvntest::writeWithSqlite(kLibrary, "insert into T_M_EntityModel(ID,Name,Version) values(5000000000,'Wide',1);"));
    std::list<MEntityModel> models(1);
    models.front().Name = "before";
    const ResultMsg listed = manager_->getEntityModelList(models);
    EXPECT_EQ(listed.code, 1);
    EXPECT_EQ(listed.msg, beyondInt("T_M_EntityModel.ID = 5000000000"));
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models.front().Name, "before");
    EXPECT_EQ(models.back().Name, "M");

    // The information row is read in place: the last whole row stays.
    ASSERT_TRUE(cvntest::writeWithSqlite(
        kInstance, "insert into T_I_EntityModelInstanceInfo(name,version) values('second',5000000000);"));
    IEntityModel info;
    const ResultMsg read = instance().getEntityModelInstanceInfo(info);
    EXPECT_EQ(read.code, 1);
    EXPECT_EQ(read.msg, beyondInt("T_I_EntityModelInstanceInfo.version = 5000000000"));
    EXPECT_EQ(info.name, "M");
    EXPECT_EQ(info.version, 1);
}

TEST_F(StoredIntegersTest, WritersRefuseAnIdOrVersionTheirRecordsCannotHold) {
    // The next version of the highest possible one has no int.
    ASSERT_TRUE(cvntest::writeWithSqlite(kLibrary, "update T_M_EntityModel set Version = 2147483647;"));
    MEntityModel next;
    next.Name = "M";
    ResultMsg r = echoed([&] { return manager_->addEntityModel(next); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "元模型库版本号已达上限，不能继续添加新的数据模型：2147483647");
    EXPECT_EQ(select("select count(*) from T_M_EntityModel;"), "1;");

    // A new table definition numbered 5000000000: it and its link are undone.
    ASSERT_TRUE(cvntest::writeWithSqlite(kLibrary, "insert into T_M_EntityTable(ID,Name) values(4999999999,'Other');"));
    MTable table;
    table.Name = "Orders";
    table.Version = 1;
    table.T_M_EntityModelID = 1;
    r = echoed([&] { return manager_->addMTable(table); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "新增行的ID超出 int 范围：5000000000");
    EXPECT_EQ(select("select count(*) from T_M_EntityTable;"), "2;");
    EXPECT_EQ(select("select count(*) from T_M_R_ModelTable;"), "1;");

    // A new model version numbered 5000000000 gets no ID of another row.
    ASSERT_TRUE(cvntest::writeWithSqlite(
        kLibrary, "insert into T_M_EntityModel(ID,Name,Version,isVersionLocked) values(4999999999,'Other',1,1);"));
    MEntityModel added;
    added.Name = "N";
    r = echoed([&] { return manager_->addEntityModel(added); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "新增行的ID超出 int 范围：5000000000");
    EXPECT_EQ(added.ID, 0);
    EXPECT_EQ(select("select count(*) from T_M_EntityModel where Name = 'N';"), "0;");
}
