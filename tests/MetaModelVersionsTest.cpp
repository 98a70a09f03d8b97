#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ConnectionI.h"
#include "service/CVNSession.h"
#include "support/ChildProcess.h"
#include "support/DamagedFile.h"
#include "support/LibraryWriter.h"
#include "support/MetaLibraryTest.h"
#include "support/StatementHook.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace CorvaneSpace;

namespace {

// ID and Version stay at 0; addEntityModel() fills both in when the add succeeds.
MEntityModel modelNamed(const std::string& name, int type = 0) {
    MEntityModel model;
    model.Name = name;
    model.Type = type;
    return model;
}

// The batch of addEntityModel for a version of abc.
std::string addedVersionText(int version) {
    return "insert into T_M_EntityModel(ID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased,"
           "DisplayName) values(NULL,'abc'," +
           std::to_string(version) +
           ",'0','',0,0,0,'');select distinct last_insert_rowid() as rowid from T_M_EntityModel;\n";
}

// The read by which addEntityModel learns whether the highest version is
// locked: the last read before its write.
const char* const kHighestVersionRead = "from T_M_EntityModel where Version = ";

}  // namespace

class MetaModelVersionsTest : public cvntest::MetaLibraryTest {
protected:
    // Adds the next version of a name; returns its ID.
    int add(MEntityModel model) {
        // The model is taken by value, so the ID and Version that addEntityModel() writes reach
        // this copy and not the caller's record. Tests that need them use the returned ID or call
        // the manager directly.
        const ResultMsg r = echoed([&] { return manager_->addEntityModel(model); });
        EXPECT_EQ(r.code, 0) << r.msg;
        return model.ID;
    }

    // Returns the result unchecked, so it can also be used for locks that are expected to be
    // refused or to hit no row.
    ResultMsg lock(int id) {
        return echoed([&] { return manager_->lockEntityModelVersion(id); });
    }

    // Adds mine on the first writer; the second one adds theirs between the
    // first one's reads and its write. echo_ keeps what both printed.
    ResultMsg addTogether(cvntest::TwoWriters& writers, MEntityModel& mine, MEntityModel& theirs,
                          ResultMsg& theirResult) {
        return echoed([&] {
            return writers.interleave([&](MetaDataManager& m) { return m.addEntityModel(mine); },
                                      kHighestVersionRead,
                                      [&](MetaDataManager& m) { return m.addEntityModel(theirs); }, theirResult);
        });
    }

    // A table definition owned by and linked to a model version; its ID.
    int addTable(const std::string& name, int modelId) {
        MTable table;
        table.Name = name;
        table.Version = 1;
        table.T_M_EntityModelID = modelId;
        return newRowId([&] { return manager_->addMTable(table); });
    }
};

TEST_F(MetaModelVersionsTest, AVersionFollowsOnlyALockedOne) {
    // A name without stored versions has 0 as its highest number, so the first add gets 0 + 1 = 1.
    MEntityModel first = modelNamed("abc");
    ResultMsg r = echoed([&] { return manager_->addEntityModel(first); });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "1;");
    EXPECT_EQ(first.ID, 1);
    EXPECT_EQ(first.Version, 1);
    EXPECT_EQ(echo_,
              "insert into T_M_EntityModel(ID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased,"
              "DisplayName) values(NULL,'abc',1,'0','',0,0,0,'');"
              "select distinct last_insert_rowid() as rowid from T_M_EntityModel;\n");

    // Version 1 is still open, so the add stops before writing anything.
    MEntityModel second = modelNamed("abc");
    r = echoed([&] { return manager_->addEntityModel(second); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "最大版本号对应数据模型，未定版。不能继续添加新的数据模型。");
    EXPECT_EQ(echo_, "");

    r = lock(1);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(echo_, "UPDATE  T_M_EntityModel  SET isVersionLocked=1  where ID=1;\n");
    // The same record is accepted once version 1 is locked. It now gets version 1 + 1 = 2 and the
    // new row's ID.
    r = echoed([&] { return manager_->addEntityModel(second); });
    EXPECT_EQ(r.msg, "2;");
    EXPECT_EQ(second.Version, 2);
    EXPECT_EQ(second.ID, 2);
    // Another name starts at 1.
    MEntityModel other = modelNamed("abd", 3);
    EXPECT_EQ(add(other), 3);
    // The helper worked on a copy of the record, so the version has to be read back from the
    // database.
    MEntityModel read;
    EXPECT_EQ(manager_->getEntityModelByID(3, read).code, 0);
    EXPECT_EQ(read.Version, 1);
    EXPECT_EQ(read.Type, 3);
}

TEST_F(MetaModelVersionsTest, HighestVersionAndLockStateAreReadByName) {
    // Starting at -1 shows that a name without rows sets the number to 0 instead of leaving it
    // alone.
    int highest = -1;
    ResultMsg r = manager_->getCurrMaxVersionNoFromDB(highest, "abc");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(highest, 0);

    mustRun("insert into T_M_EntityModel(Name,Version,isVersionLocked) values('abc',1,2),('abc',3,0),('ABC',9,1);");
    // The name is compared with its case: the row ABC with version 9 does not count for abc, whose
    // highest is 3.
    EXPECT_EQ(manager_->getCurrMaxVersionNoFromDB(highest, "abc").code, 0);
    EXPECT_EQ(highest, 3);

    struct Case {
        int version;
        std::string name;
        int code;
        std::string msg;
    };
    for (const Case& c : std::vector<Case>{{1, "abc", 2, "locked!"},
                                           {3, "abc", 0, "not locked!"},
                                           {9, "ABC", 1, "locked!"},
                                           {4, "abc", 0, "not locked!"}}) {
        // Here the code is the stored lock flag and not an error status: flag 2 gives code 2 and
        // flag 1 gives code 1, both with "locked!". Version 4 of abc does not exist and reads like
        // an open one.
        r = manager_->isEntityModelVersionLocked(c.version, c.name);
        EXPECT_EQ(r.code, c.code) << c.version << c.name;
        EXPECT_EQ(r.msg, c.msg);
    }

    // A lock flag of 2 counts as locked for a release, not for a new version.
    mustRun("update T_M_EntityModel set Version = 5 where Name = 'abc' and Version = 1;");
    // The row with flag 2 has moved from version 1 to 5, above version 3, so it is now the highest
    // one and the add judges that row.
    MEntityModel next = modelNamed("abc");
    EXPECT_EQ(echoed([&] { return manager_->addEntityModel(next); }).code, 1);
    EXPECT_EQ(echoed([&] { return manager_->releaseEntityModel(5, "abc"); }).code, 0);
}

TEST_F(MetaModelVersionsTest, NamesMatchInTheFormTheyAreStoredIn) {
    for (const std::string name : {"it's", "模型"}) {
        const int id = add(modelNamed(name));
        int highest = 0;
        EXPECT_EQ(manager_->getCurrMaxVersionNoFromDB(highest, name).code, 0);
        EXPECT_EQ(highest, 1) << name;
        EXPECT_EQ(lock(id).code, 0);
        // A release finds its row by version and name, so it reaches the row just when the name is
        // converted and quoted as it was on insert.
        EXPECT_EQ(echoed([&] { return manager_->releaseEntityModel(1, name); }).code, 0);
        MEntityModel read;
        manager_->getEntityModelByID(id, read);
        EXPECT_EQ(read.isReleased, 1) << name;
    }
    // echo_ still holds the release from the last pass, because the read after it commits nothing.
    EXPECT_EQ(echo_, "UPDATE  T_M_EntityModel  SET isReleased=1  where version=1 and name='" +
                         StringHelper::GBKToUTF8("模型") + "';\n");

    const int id = add(modelNamed("o'k"));
    EXPECT_EQ(echoed([&] { return manager_->delEntityModelByVersion(1, "o'k"); }).code, 0);
    // The search looks for the version's own delete within the committed text, with the quote
    // doubled.
    EXPECT_NE(echo_.find("delete from T_M_EntityModel  where version = 1 AND name = 'o''k';"), std::string::npos)
        << echo_;
    MEntityModel gone;
    manager_->getEntityModelByID(id, gone);
    EXPECT_EQ(gone.ID, 0);
}

TEST_F(MetaModelVersionsTest, ModelNamesWithAZeroByteAreRefused) {
    const int victim = add(modelNamed("Victim"));
    const int table = addTable("T", victim);
    // With the lock set, a release for the name "Victim" would pass its checks, so a shortened
    // name could really change this row.
    ASSERT_EQ(lock(victim).code, 0);
    // Cut at its zero byte, the name would be "Victim".
    const std::string cut("Victim\0other", 12);
    // The explicit length keeps the bytes behind the zero: 6 + 1 + 5 = 12. The record also carries
    // the real ID and version, so that the name is the one thing left to refuse.
    MEntityModel record = modelNamed(cut);
    record.ID = victim;
    record.Version = 1;
    // The read's output starts at a number no version has, so that a write to it would be seen.
    int highest = -7;
    MEntityModel read;
    const std::vector<std::function<ResultMsg()>> calls = {
        [&] { return manager_->delEntityModelByVersion(1, cut); },
        [&] { return manager_->releaseEntityModel(1, cut); },
        [&] { return manager_->addEntityModel(record); },
        [&] { return manager_->updateEntityModel(record); },
        [&] { return manager_->getCurrMaxVersionNoFromDB(highest, cut); },
        [&] { return manager_->getEntityModelByVersion(1, cut, read); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const ResultMsg r = echoed(calls[i]);
        EXPECT_EQ(r.code, 1) << i;
        EXPECT_EQ(r.msg, "数据模型名称含有零字节，不能使用") << i;
        EXPECT_EQ(echo_, "") << i;
    }
    EXPECT_EQ(highest, -7);
    EXPECT_EQ(read.ID, 0);
    // The row is still locked, unreleased and named as before, so none of the six calls reached
    // it.
    EXPECT_EQ(select("select ID, Name, Version, isVersionLocked, isReleased from T_M_EntityModel;"),
              num(victim) + ";Victim;1;1;0;");
    EXPECT_EQ(select("select ID from T_M_EntityTable;"), num(table) + ";");
}

TEST_F(MetaModelVersionsTest, RefusalsWriteNothing) {
    add(modelNamed("abc"));
    struct Case {
        std::function<ResultMsg()> call;
        std::string msg;
    };
    // The first three cases fail on the argument alone. The last two share one message, because
    // version 2 is not stored and so counts as not locked.
    const std::vector<Case> cases = {
        {[&] { return manager_->lockEntityModelVersion(0); }, "id <= 0 未保存EntityModel数据对象"},
        {[&] { return manager_->unlockEntityModelVersion(-1); }, "id <= 0 未保存EntityModel数据对象"},
        {[&] { return manager_->releaseEntityModel(0, "abc"); }, "version <= 0 版本号不合理"},
        {[&] { return manager_->releaseEntityModel(1, "abc"); }, "此版本数据模型未定版，请定版后重新尝试发布!"},
        {[&] { return manager_->releaseEntityModel(2, "abc"); }, "此版本数据模型未定版，请定版后重新尝试发布!"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = echoed(c.call);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.msg, c.msg);
        EXPECT_EQ(echo_, "");
    }
    // Lock and unlock check nothing else.
    EXPECT_EQ(lock(42).code, 0);
    // ID 42 names no row. The UPDATE matches nothing, SQLite does not treat that as an error, and
    // the result is 0.
    EXPECT_EQ(echoed([&] { return manager_->unlockEntityModelVersion(42); }).code, 0);
    EXPECT_EQ(echo_, "UPDATE  T_M_EntityModel  SET isVersionLocked=0  where ID=42;\n");
}

TEST_F(MetaModelVersionsTest, UpdateEntityModelKeepsNameTypeAndLockedVersions) {
    MEntityModel model = modelNamed("abc", 3);
    // add() worked on a copy, so the ID is taken from its result and the version is set by hand.
    // Both must match the stored row for the update to be accepted.
    model.ID = add(model);
    model.Version = 1;
    model.Description = "new";
    model.isDeleted = 1;
    ResultMsg r = echoed([&] { return manager_->updateEntityModel(model); });
    EXPECT_EQ(r.code, 0) << r.msg;
    // The update writes the whole record, flags included. A caller has to start from the current
    // values, or it overwrites isVersionLocked, isDeleted and isReleased with what its record
    // happens to hold.
    EXPECT_EQ(echo_,
              "UPDATE  T_M_EntityModel  SET Name='abc',Version=1,Type='3',Description='new',isVersionLocked=0,"
              "isDeleted=1,isReleased=0,DisplayName=''  where id=1;\n");

    struct Case {
        std::string name;
        int type;
        std::string msg;
    };
    for (const Case& c : std::vector<Case>{
             // The version of another name is not stored: its type reads as 0.
             {"abd", 0, " 数据模型的名称name不能修改!"},
             {"abc", 4, "  数据模型的类型Type暂时不支持修改!"},
             {"abd", 4, " 数据模型的名称name不能修改!  数据模型的类型Type暂时不支持修改!"},
         }) {
        // Name and type are checked one after the other and their messages are joined, so a record
        // that is wrong in both returns both texts.
        MEntityModel changed = model;
        changed.Name = c.name;
        changed.Type = c.type;
        r = echoed([&] { return manager_->updateEntityModel(changed); });
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.msg, c.msg);
        EXPECT_EQ(echo_, "");
    }

    ASSERT_EQ(lock(1).code, 0);
    // The record is the one accepted above; the lock alone makes the difference.
    r = echoed([&] { return manager_->updateEntityModel(model); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, " 该版本数据模型已定版，不能修改。 版本号：1");

    // Released and then unlocked: an update with the record's flags clears
    // the release.
    ASSERT_EQ(echoed([&] { return manager_->releaseEntityModel(1, "abc"); }).code, 0);
    // The order matters: a release needs the lock, and an update needs it gone.
    ASSERT_EQ(echoed([&] { return manager_->unlockEntityModelVersion(1); }).code, 0);
    EXPECT_EQ(echoed([&] { return manager_->updateEntityModel(model); }).code, 0);
    MEntityModel read;
    manager_->getEntityModelByID(1, read);
    // The record was made before the release and still has isReleased 0, and that value was
    // written over the stored 1.
    EXPECT_EQ(read.isReleased, 0);
    EXPECT_EQ(read.Description, "new");
}

TEST_F(MetaModelVersionsTest, AnUpdateWritesOnlyTheRowItChecked) {
    const int first = add(modelNamed("abc"));
    // Version 1 must be locked before version 2 can be added. It ends up locked and released, so
    // an update that reached it by ID would be plain to see.
    ASSERT_EQ(lock(first).code, 0);
    ASSERT_EQ(echoed([&] { return manager_->releaseEntityModel(1, "abc"); }).code, 0);
    const int second = add(modelNamed("abc"));

    struct Case {
        int id;
        std::string name;
        int version;
    };
    for (const Case& c : std::vector<Case>{
             {first, "abc", 2},  // the checks pass on version 2, the ID names version 1
             {second + 100, "abc", 2},  // an ID that names no row
             {second, "", 5},  // a version that is not stored passes the name check empty
             {0, "", 5},
         }) {
        // The type stays 0, which equals both the stored type and the type of a version that is
        // not found. The type check therefore passes, and the comparison of ID, name and version
        // has to stop the update.
        MEntityModel model = modelNamed(c.name);
        model.ID = c.id;
        model.Version = c.version;
        const ResultMsg r = echoed([&] { return manager_->updateEntityModel(model); });
        EXPECT_EQ(r.code, 1) << c.id;
        EXPECT_EQ(r.msg, " 数据模型ID与名称、版本号不符，不能修改。 ID：" + std::to_string(c.id));
        // Two places are checked: echo_ shows that nothing was committed, and pendingText() that
        // nothing waits for the next commit.
        EXPECT_EQ(echo_, "");
        EXPECT_EQ(pendingText(), "");
    }
    // Version 1 keeps both flags and version 2 keeps neither, as before the four refused updates.
    EXPECT_EQ(select("select ID, Version, isVersionLocked, isReleased from T_M_EntityModel order by ID;"),
              std::to_string(first) + ";1;1;1;" + std::to_string(second) + ";2;0;0;");

    // With ID, name and version all from the same row, the update goes through.
    MEntityModel matching = modelNamed("abc");
    matching.ID = second;
    matching.Version = 2;
    matching.Description = "kept";
    EXPECT_EQ(echoed([&] { return manager_->updateEntityModel(matching); }).code, 0);
    EXPECT_EQ(select("select Description from T_M_EntityModel where ID = " + std::to_string(second) + ";"), "kept;");
}

TEST_F(MetaModelVersionsTest, WritersStopAtAReadThatFailed) {
    const int id = add(modelNamed("abc"));
    addTable("t", id);
    ASSERT_EQ(lock(id).code, 0);
    ASSERT_EQ(echoed([&] { return manager_->releaseEntityModel(1, "abc"); }).code, 0);
    // Every read of a whole version selects DisplayName; the highest-number
    // read and the deletions' own statements do not.
    mustRun("alter table T_M_EntityModel rename column DisplayName to Shown;");
    MEntityModel probe;
    const ResultMsg failedRead = manager_->getEntityModelByID(id, probe);
    ASSERT_EQ(failedRead.code, 1);
    ASSERT_EQ(failedRead.msg, "no such column: DisplayName");

    MEntityModel next = modelNamed("abc");
    next.Version = 42;
    MEntityModel emptyName;
    emptyName.ID = id;
    emptyName.Version = 1;
    const std::vector<std::function<ResultMsg()>> writers = {
        [&] { return manager_->addEntityModel(next); },
        [&] { return manager_->updateEntityModel(emptyName); },
        [&] { return manager_->delEntityModelById(id); },
        [&] { return manager_->delEntityModelByVersion(1, "abc"); },
        [&] { return manager_->delMTableByEntityModelId(id); },
        [&] { return manager_->releaseEntityModel(1, "abc"); },
    };
    for (std::size_t i = 0; i < writers.size(); ++i) {
        const ResultMsg r = echoed(writers[i]);
        EXPECT_EQ(r.code, failedRead.code) << i;
        EXPECT_EQ(r.msg, failedRead.msg) << i;
        EXPECT_EQ(echo_, "") << i << ": nothing may be committed";
        EXPECT_EQ(pendingText(), "") << i << ": nothing may be left pending";
    }
    EXPECT_EQ(next.Version, 42);
    EXPECT_EQ(select("select count(*) from T_M_EntityModel; select count(*) from T_M_EntityTable;"
                     "select count(*) from T_M_R_ModelTable;"),
              "1;1;1;");

    // The same for the highest-number read.
    mustRun("alter table T_M_EntityModel rename column Version to Number;");
    const ResultMsg r = echoed([&] { return manager_->addEntityModel(next); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "no such column: version");
    EXPECT_EQ(echo_, "");
}

TEST_F(MetaModelVersionsTest, NoVersionIsAddedOnADamagedLibrary) {
    const int first = add(modelNamed("abc"));
    ASSERT_EQ(lock(first).code, 0);
    // Rows of about a page each, then version 2, still open, in the last one.
    const int before = cvntest::pageCountOf("CVNConfig.cvn");
    // The 300 filler rows take IDs 2 to 301, each with a text of 3000 characters, so they push the
    // row of version 2 (ID 302) far from that of version 1.
    mustRun(cvntest::withNumbersUpTo(300) +
            "insert into T_M_EntityModel(Name, Version, Type, Description) "
            "select 'filler', i, '0', printf('%.3000c', 'x') from n;");
    const int filled = cvntest::pageCountOf("CVNConfig.cvn") - before;
    add(modelNamed("abc"));
    // The damage starts a quarter of the way into the filler and covers half of it. With 300 new
    // pages that would be 150 pages starting 75 after the old end. A scan meets version 1, which
    // is locked, and breaks off before version 2; taken as complete, it would allow a second
    // version 2.
    const std::unique_ptr<CVNSession> damaged = openDamagedCopy("CVNConfig.cvn", before + filled / 4, filled / 2);
    ASSERT_NE(damaged, nullptr);
    MetaDataManager manager(damaged.get());
    MEntityModel third = modelNamed("abc");
    std::string printed;
    const ResultMsg r = cvntest::capturingStdout([&] { return manager.addEntityModel(third); }, printed);
    // 11 is SQLite's SQLITE_CORRUPT. The add must hand it on and not use the rows read up to that
    // point.
    EXPECT_EQ(r.code, 11);
    EXPECT_EQ(r.msg, "database disk image is malformed");
    EXPECT_EQ(printed, "");
    // ID 302 is version 2, so a higher ID would mean that the add had written a row.
    EXPECT_EQ(cvntest::commitQuietly(damaged.get(), "select count(*) from T_M_EntityModel where ID > 302;").msg,
              "0;");
}

TEST_F(MetaModelVersionsTest, ASecondWriterCannotAddAVersionBetweenTheReadsAndTheWriteOfTheFirst) {
    ASSERT_EQ(lock(add(modelNamed("abc"))).code, 0);
    cvntest::TwoWriters writers;
    ASSERT_TRUE(writers.isOpen());

    MEntityModel mine = modelNamed("abc");
    MEntityModel theirs = modelNamed("abc");
    ResultMsg theirResult;
    const ResultMsg myResult = addTogether(writers, mine, theirs, theirResult);
    EXPECT_EQ(myResult.code, 0) << myResult.msg;
    EXPECT_EQ(myResult.msg, "2;");
    EXPECT_EQ(mine.Version, 2);
    EXPECT_EQ(mine.ID, 2);
    EXPECT_EQ(theirResult.code, SQLITE_BUSY) << theirResult.msg;
    EXPECT_EQ(theirResult.msg, "database is locked");
    EXPECT_EQ(theirs.ID, 0);
    EXPECT_EQ(echo_, addedVersionText(2)) << "the second writer ran nothing";
    EXPECT_EQ(select("select Version from T_M_EntityModel order by ID;"), "1;2;");

    // Once the first has committed, the second acts on what it wrote.
    MetaDataManager& second = writers.second().manager();
    ResultMsg r = echoed([&] { return second.addEntityModel(theirs); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "最大版本号对应数据模型，未定版。不能继续添加新的数据模型。");
    ASSERT_EQ(lock(mine.ID).code, 0);
    r = echoed([&] { return second.addEntityModel(theirs); });
    EXPECT_EQ(r.msg, "3;");
    EXPECT_EQ(theirs.Version, 3);
    EXPECT_EQ(select("select Version from T_M_EntityModel order by ID;"), "1;2;3;");
}

// Each writer decides from a read; a change that a second writer made
// between that read and the first one's write would leave the first acting
// on a state that no longer holds. The second one's call therefore runs as
// the first one's write starts, and finds the library locked.
TEST_F(MetaModelVersionsTest, NoWriterActsOnAVersionChangedAfterItsRead) {
    cvntest::TwoWriters writers;
    ASSERT_TRUE(writers.isOpen());
    int id = 0;
    struct Case {
        const char* what;
        int locked;  // version 1 of abc before
        cvntest::TwoWriters::Call first;
        std::string firstWrite;
        cvntest::TwoWriters::Call second;
        std::string after;  // isVersionLocked, isReleased, Description of the versions
    };
    const std::vector<Case> cases = {
        {"release, while the version is unlocked", 1,
         [](MetaDataManager& m) { return m.releaseEntityModel(1, "abc"); }, "SET isReleased=1",
         [&](MetaDataManager& m) { return m.unlockEntityModelVersion(id); }, "1;1;;"},
        {"update, while the version is locked", 0,
         [&](MetaDataManager& m) {
             MEntityModel changed = modelNamed("abc");
             changed.ID = id;
             changed.Version = 1;
             changed.Description = "new";
             return m.updateEntityModel(changed);
         },
         "SET Name='abc'", [&](MetaDataManager& m) { return m.lockEntityModelVersion(id); }, "0;0;new;"},
        {"deletion, while the version is released", 1,
         [](MetaDataManager& m) { return m.delEntityModelByVersion(1, "abc"); }, "T_M_EntityModel where ID = ",
         [](MetaDataManager& m) { return m.releaseEntityModel(1, "abc"); }, ""},
    };
    for (const Case& c : cases) {
        mustRun("delete from T_M_EntityModel;");
        id = rows().addModel("abc", 1, c.locked);
        ResultMsg secondResult;
        const ResultMsg firstResult =
            echoed([&] { return writers.interleave(c.first, c.firstWrite, c.second, secondResult); });
        EXPECT_EQ(firstResult.code, 0) << c.what << ": " << firstResult.msg;
        EXPECT_EQ(secondResult.code, SQLITE_BUSY) << c.what << ": " << secondResult.msg;
        EXPECT_EQ(select("select isVersionLocked, isReleased, Description from T_M_EntityModel;"), c.after) << c.what;
    }
}

// A caller may call a writer inside a transaction of its own, begun plainly
// and holding only what it read. The writer's scope is then a savepoint of
// that transaction, which cannot take the write lock in advance; SQLite still
// lets no second writer commit into what the first has read.
TEST_F(MetaModelVersionsTest, InsideACallersPlainTransactionASecondWriterCannotAddAVersionEither) {
    ASSERT_EQ(lock(add(modelNamed("abc"))).code, 0);
    cvntest::TwoWriters writers;
    ASSERT_TRUE(writers.isOpen());
    ConnectionI* connection = writers.first().session().getPConnection();
    ASSERT_EQ(connection->beginTransaction().code, 0);
    MEntityModel seen;
    ASSERT_EQ(writers.first().manager().getEntityModelByID(1, seen).code, 0);

    MEntityModel mine = modelNamed("abc");
    MEntityModel theirs = modelNamed("abc");
    ResultMsg theirResult;
    const ResultMsg myResult = addTogether(writers, mine, theirs, theirResult);
    EXPECT_EQ(theirResult.code, SQLITE_BUSY) << theirResult.msg;
    EXPECT_EQ(myResult.code, 0) << myResult.msg;
    EXPECT_EQ(mine.Version, 2);
    EXPECT_EQ(select("select Version from T_M_EntityModel order by ID;"), "1;") << "not committed yet";
    EXPECT_EQ(connection->commit().code, 0);
    EXPECT_EQ(select("select Version from T_M_EntityModel order by ID;"), "1;2;");
}

// The same with the second writer in a process of its own, which waits for
// the first one's commit and then numbers its version after it.
TEST_F(MetaModelVersionsTest, AWriterInAnotherProcessWaitsAndNumbersItsVersionAfterTheFirst) {
    ASSERT_EQ(lock(add(modelNamed("abc"))).code, 0);
    // Messages: 'g' go (the first writer has read), 'w' waiting (the second
    // found the library locked), 'c' committed (the first is done).
    cvntest::StartedChild child([](cvntest::ProcessLink& parent) {
        cvntest::StatementHook hook;
        cvntest::LibraryWriter second(hook);
        if (!second.isOpen()) {
            return 1;
        }
        // Busy: tell the first writer once and wait for its commit.
        int waits = 0;
        struct Waiting {
            cvntest::ProcessLink* parent;
            int* waits;
        } waiting{&parent, &waits};
        sqlite3_busy_handler(
            second.connection(),
            [](void* context, int) {
                auto* w = static_cast<Waiting*>(context);
                if ((*w->waits)++ > 0) {
                    return 0;
                }
                return w->parent->send('w') && w->parent->receive() == 'c' ? 1 : 0;
            },
            &waiting);
        if (parent.receive() != 'g') {
            return 2;
        }
        MEntityModel theirs = modelNamed("abc");
        std::string printed;
        const ResultMsg r = cvntest::capturingStdout([&] { return second.manager().addEntityModel(theirs); }, printed);
        if (waits != 1) {
            return 3;  // it did not wait for the first writer
        }
        if (r.code != 0 || theirs.Version != 3 || printed != addedVersionText(3)) {
            return 4;
        }
        return 0;
    });

    cvntest::StatementHook hook;
    cvntest::LibraryWriter first(hook);
    ASSERT_TRUE(first.isOpen());
    char heard = '\0';
    hook.onceBefore(kHighestVersionRead, [&] {
        child.link().send('g');
        heard = child.link().receive();
    });
    MEntityModel mine = modelNamed("abc");
    const ResultMsg myResult = echoed([&] { return first.manager().addEntityModel(mine); });
    EXPECT_EQ(heard, 'w') << "the second writer did not find the library locked";
    EXPECT_EQ(myResult.code, 0) << myResult.msg;
    EXPECT_EQ(mine.Version, 2);
    EXPECT_EQ(echo_, addedVersionText(2));
    // Locked, so the waiting writer may follow it.
    EXPECT_EQ(echoed([&] { return first.manager().lockEntityModelVersion(mine.ID); }).code, 0);
    child.link().send('c');
    EXPECT_EQ(child.wait(), 0) << "1 no session, 2 no go, 3 no wait, 4 not version 3";
    EXPECT_EQ(select("select Version from T_M_EntityModel order by ID;"), "1;2;3;");
}

TEST_F(MetaModelVersionsTest, DeletingAVersionTakesItsDefinitionsAlong) {
    const int open = add(modelNamed("abc"));
    const int other = add(modelNamed("xyz"));
    addTable("own", open);
    const int shared = addTable("shared", other);
    MTable alsoHere;
    ASSERT_EQ(manager_->getMTableById(shared, alsoHere).code, 0);
    // Adding a stored table again under another model does not copy it; it adds a link. The table
    // now belongs to both versions, with xyz as its owner.
    alsoHere.T_M_EntityModelID = open;
    ASSERT_EQ(echoed([&] { return manager_->addMTable(alsoHere); }).code, 0);

    const ResultMsg r = echoed([&] { return manager_->delEntityModelById(open); });
    EXPECT_EQ(r.code, 0) << r.msg;
    EXPECT_EQ(r.msg, "");
    // rfind with position 0 tests for a prefix: the version's own delete must stand first in the
    // committed text.
    EXPECT_EQ(echo_.rfind("delete from T_M_EntityModel where ID = " + std::to_string(open) + ";", 0), 0u) << echo_;
    EXPECT_EQ(select("select ID from T_M_EntityModel;"), std::to_string(other) + ";");
    // The table linked to abc alone is deleted. The shared one loses just its link to abc, because
    // xyz still uses it.
    EXPECT_EQ(select("select ID from T_M_EntityTable;"), std::to_string(shared) + ";");
    EXPECT_EQ(select("select T_M_EntityModelID from T_M_R_ModelTable;"), std::to_string(other) + ";");
}

TEST_F(MetaModelVersionsTest, LockedVersionsLoseTheirRowButKeepTheirDefinitions) {
    const int id = add(modelNamed("abc"));
    addTable("t", id);
    ASSERT_EQ(lock(id).code, 0);
    const ResultMsg r = echoed([&] { return manager_->delEntityModelByVersion(1, "abc"); });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.msg, "");
    // The version row is gone, while the table and its link stay. The link still holds the deleted
    // version's ID.
    EXPECT_EQ(select("select count(*) from T_M_EntityModel; select count(*) from T_M_EntityTable;"
                     "select count(*) from T_M_R_ModelTable;"),
              "0;1;1;");
}

TEST_F(MetaModelVersionsTest, ReleasedVersionsAreNotDeleted) {
    const int id = add(modelNamed("abc"));
    ASSERT_EQ(lock(id).code, 0);
    ASSERT_EQ(echoed([&] { return manager_->releaseEntityModel(1, "abc"); }).code, 0);
    ResultMsg r = echoed([&] { return manager_->delEntityModelById(id); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "该版本数据模型已经发布，不允许删除！");
    // Both ways of deleting refuse a released version, each with its own message text.
    r = echoed([&] { return manager_->delEntityModelByVersion(1, "abc"); });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "待删除数据模型已发布，不能删除！");
    // This commit would run and print whatever the refused deletions had left in the buffer.
    EXPECT_EQ(commit().code, 0);
    EXPECT_EQ(echo_, "") << "nothing may be pending";
    EXPECT_EQ(select("select count(*) from T_M_EntityModel;"), "1;");
}

TEST_F(MetaModelVersionsTest, AFailedCascadeKeepsTheVersion) {
    const int id = add(modelNamed("abc"));
    const int other = add(modelNamed("xyz"));
    addTable("a", id);
    const int shared = addTable("b", id);
    MTable alsoThere;
    manager_->getMTableById(shared, alsoThere);
    // The second link for table b makes three links in all: a and b for abc, and b for xyz.
    alsoThere.T_M_EntityModelID = other;
    ASSERT_EQ(echoed([&] { return manager_->addMTable(alsoThere); }).code, 0);
    // The first table's unlinking commit runs the version's delete; the
    // second table's unlinking fails.
    mustRun("create trigger keepB before delete on T_M_R_ModelTable when old.T_M_EntityTableID = " +
            std::to_string(shared) + " begin select raise(abort, 'kept'); end;");
    // raise(abort) makes the unlinking of table b fail each time. Both deletions run on the same
    // rows, so the second one also depends on the first having changed nothing.
    const std::vector<std::function<ResultMsg()>> deletions = {
        [&] { return manager_->delEntityModelById(id); },
        [&] { return manager_->delEntityModelByVersion(1, "abc"); },
    };
    for (const auto& deletion : deletions) {
        const ResultMsg r = echoed(deletion);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.msg.find("kept"), std::string::npos) << r.msg;
        // Two versions, two tables and three links are the counts from before the deletion. The
        // version's delete and the first table's unlinking had already run, so they must have been
        // undone.
        EXPECT_EQ(select("select count(*) from T_M_EntityModel; select count(*) from T_M_EntityTable;"
                         "select count(*) from T_M_R_ModelTable;"),
                  "2;2;3;");
    }
}

TEST_F(MetaModelVersionsTest, ARefusedCascadeLeavesNoDeleteWaitingInTheBuffer) {
    const int id = add(modelNamed("abc"));
    // A released row with ID 0: the cascade for a version that is not found
    // (ID 0) refuses, after the version's delete was already appended.
    mustRun("insert into T_M_EntityModel(ID,Name,Version,isVersionLocked,isReleased) values(0,'zero',1,1,1);");
    // Neither call finds a version, so the record read keeps ID 0 and the cascade is asked to
    // clear the tables of model 0. That is the released row inserted above, hence the refusal.
    const std::vector<std::function<ResultMsg()>> deletions = {
        [&] { return manager_->delEntityModelById(id + 100); },
        [&] { return manager_->delEntityModelByVersion(7, "abc"); },
    };
    for (const auto& deletion : deletions) {
        const ResultMsg r = echoed(deletion);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.msg, "该MTable所属数据模型已经发布，不允许删除Table!");
        // An extra commit brings out statements left in the buffer. It must find none, or the next
        // unrelated writer would carry out the refused delete.
        EXPECT_EQ(commit().code, 0);
        EXPECT_EQ(echo_, "") << "the refused deletion left a statement for a later commit";
    }
    // abc and the row with ID 0 are both still there.
    EXPECT_EQ(select("select count(*) from T_M_EntityModel;"), "2;");
}

TEST_F(MetaModelVersionsTest, WithoutASessionNothingHappens) {
    MetaDataManager orphan(nullptr);
    MEntityModel model = modelNamed("abc");
    // 7 is neither the default nor a result for an unknown name, so it shows that the number was
    // not written.
    int highest = 7;
    const std::vector<ResultMsg> results = {
        orphan.getCurrMaxVersionNoFromDB(highest, "abc"),
        orphan.addEntityModel(model),
        orphan.isEntityModelVersionLocked(1, "abc"),
        orphan.lockEntityModelVersion(1),
        orphan.unlockEntityModelVersion(1),
        orphan.releaseEntityModel(1, "abc"),
        orphan.updateEntityModel(model),
        orphan.delEntityModelById(1),
        orphan.delEntityModelByVersion(1, "abc"),
    };
    // For isEntityModelVersionLocked() code 0 otherwise means "not locked", so here the message is
    // what sets the two cases apart.
    for (const ResultMsg& r : results) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.msg, "_pSession = NULL !");
    }
    // The add returned before giving the record a version number.
    EXPECT_EQ(model.Version, 0);
    EXPECT_EQ(highest, 7);
}
