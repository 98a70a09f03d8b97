#ifndef TESTS_SUPPORT_METALIBRARYTEST_H
#define TESTS_SUPPORT_METALIBRARYTEST_H

// Header only: the support library is built without the library's headers.

#include "CVNCommonTools/ResultMsg.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "support/ProcessLogTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cvntest {

// The tables of a metadata library, with the declarations the library's
// own creation uses.
inline const char* metaLibraryTablesSql() {
    return "CREATE TABLE T_M_EntityModel( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  "
           "Version integer(3),  Type varchar(255),  Description varchar(255),  isVersionLocked integer(3),  "
           "isDeleted integer(3),  isReleased integer(3),  DisplayName varchar(255));"
           "CREATE TABLE T_M_EntityTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  "
           "Version integer(3),  Description varchar(255),  T_M_EntityModelID integer(3),  IsDeleted integer(3),  "
           "addVersion integer(3),  delVersion integer(3),  DisplayName varchar(255),  innerName varchar(255),  "
           "countType integer(3));"
           "CREATE TABLE T_M_NormalColumn( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  "
           "Version integer(3),  Description varchar(255),  DefaultValue varchar(255),  DataType integer(3),  "
           "isIndex integer(3),  isOnly integer(3),  isAutoIncrement integer(3),  MaxLength integer(3),  "
           "MinLength integer(3),  NumLength integer(3),  NumPresision integer(3),  T_M_EntityViewID integer(3),  "
           "T_M_EntityTableID integer(3),  isDeleted integer(3),  addVersion integer(3),  delVersion integer(3),  "
           "DisplayName varchar(255),  innerName varchar(255),  T_M_EntityModelID integer(3),  "
           "isFindKey integer(3));"
           "CREATE TABLE T_M_Version( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, currMaxVersionNo integer(3),  "
           "Type varchar(255));"
           "CREATE TABLE T_M_Folder( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255),  "
           "Description varchar(255),  folderType integer(3),  T_M_FolderID integer(3),  "
           "T_M_EntityModelID integer(3));"
           "CREATE TABLE T_M_R_ModelTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "T_M_EntityModelID integer(3),  T_M_EntityTableID integer(3));"
           "CREATE TABLE T_M_R_FolderTable( ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
           "T_M_EntityTableID integer(3),  T_M_FolderID integer(3));"
           "alter table T_M_NormalColumn add column FkType integer(3);"
           "alter table T_M_NormalColumn add column FkTableID integer(3);"
           "alter table T_M_NormalColumn add column interfaceAttrType integer(3);";
}

// A service, a session on the metadata library "./CVNConfig.cvn" of the
// temporary working folder with every table of the library, and a metadata
// manager on that session.
class MetaLibraryTest : public FreshProcessLogTest {
protected:
    void SetUp() override {
        FreshProcessLogTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        service_ = std::make_unique<CorvaneSpace::CVNService>();
        ASSERT_EQ(service_->createSession("./CVNConfig.cvn", session_).code, 0);
        run(metaLibraryTablesSql());
        manager_ = std::make_unique<CorvaneSpace::MetaDataManager>(session_);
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

    // Runs sql at once (with whatever is pending) and returns the selected
    // values ("v1;v2;").
    std::string select(const std::string& sql) {
        session_->addSqlStr(sql);
        return commit().msg;
    }

    // Runs sql at once and expects it to succeed.
    void run(const std::string& sql) {
        session_->addSqlStr(sql);
        const CorvaneSpace::ResultMsg result = commit();
        ASSERT_EQ(result.code, 0) << result.msg;
    }

    std::unique_ptr<CorvaneSpace::CVNService> service_;
    CorvaneSpace::CVNSession* session_ = nullptr;
    std::unique_ptr<CorvaneSpace::MetaDataManager> manager_;
    std::string echo_;
};

}  // namespace cvntest

#endif
