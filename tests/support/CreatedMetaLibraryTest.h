#ifndef TESTS_SUPPORT_CREATEDMETALIBRARYTEST_H
#define TESTS_SUPPORT_CREATEDMETALIBRARYTEST_H

// Header only: the support library is built without the library's headers.

#include "CVNCommonTools/ResultMsg.h"
#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "support/ProcessLogTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cvntest {

// A service, a session on the metadata library "./CVNConfig.cvn" of the
// temporary working folder whose tables createMetaDataDBTables made, and a
// metadata manager on that session. Model versions, table definitions and
// model links are written with plain SQL, texts stored as UTF-8 the way the
// library's row writer stores them.
class CreatedMetaLibraryTest : public FreshProcessLogTest {
protected:
    void SetUp() override {
        FreshProcessLogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        service_ = std::make_unique<CorvaneSpace::CVNService>();
        ASSERT_EQ(service_->createSession("./CVNConfig.cvn", session_).code, 0);
        manager_ = std::make_unique<CorvaneSpace::MetaDataManager>(session_);
        testing::internal::CaptureStdout();
        const CorvaneSpace::ResultMsg created = manager_->createMetaDataDBTables();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(created.code, 0) << created.msg;
    }

    void TearDown() override {
        manager_.reset();
        delete session_;
        session_ = nullptr;
        service_.reset();
        FreshProcessLogTest::TearDown();
    }

    // Commits the session; echo_ receives what the commit printed.
    CorvaneSpace::ResultMsg commit() {
        testing::internal::CaptureStdout();
        CorvaneSpace::ResultMsg result = session_->commit();
        echo_ = testing::internal::GetCapturedStdout();
        return result;
    }

    // The statements pending in the session, as the commit that runs them
    // echoes them (empty when nothing was pending).
    std::string pendingText() {
        commit();
        return echo_.empty() ? std::string() : echo_.substr(0, echo_.size() - 1);
    }

    // Runs sql at once (with whatever is pending) and returns the selected
    // values ("v1;v2;").
    std::string select(const std::string& sql) {
        session_->addSqlStr(sql);
        return commit().msg;
    }

    // Runs an insert at once and returns the new row's ID.
    int insert(const std::string& sql) {
        session_->addSqlStr(sql + "select last_insert_rowid();");
        const CorvaneSpace::ResultMsg result = commit();
        EXPECT_EQ(result.code, 0) << result.msg;
        return CorvaneSpace::StringHelper::string2int(result.msg);
    }

    static std::string num(int value) { return CorvaneSpace::StringHelper::int2String(value); }
    static std::string text(const std::string& gbk) {
        std::string quoted = gbk;
        CorvaneSpace::StringHelper::string_replace(quoted, "'", "''");
        return "'" + CorvaneSpace::StringHelper::GBKToUTF8(quoted) + "'";
    }

    int addModel(const std::string& name, int version, int isVersionLocked = 0) {
        return insert("insert into T_M_EntityModel(Name,Version,Type,Description,isVersionLocked,isDeleted,"
                      "isReleased,DisplayName) values(" +
                      text(name) + "," + num(version) + ",'0',''," + num(isVersionLocked) + ",0,0,'');");
    }

    // A table definition owned by model version owner (not linked to it).
    int addTable(const std::string& name, int owner) {
        return insert("insert into T_M_EntityTable(Name,Version,Description,T_M_EntityModelID,IsDeleted,addVersion,"
                      "delVersion,DisplayName,innerName,countType) values(" +
                      text(name) + ",1,''," + num(owner) + ",0,1,0,''," + text(name) + ",0);");
    }

    int linkTable(int modelId, int tableId) {
        return insert("insert into T_M_R_ModelTable(T_M_EntityModelID,T_M_EntityTableID) values(" + num(modelId) +
                      "," + num(tableId) + ");");
    }

    std::unique_ptr<CorvaneSpace::CVNService> service_;
    CorvaneSpace::CVNSession* session_ = nullptr;
    std::unique_ptr<CorvaneSpace::MetaDataManager> manager_;
    std::string echo_;
};

}  // namespace cvntest

#endif
