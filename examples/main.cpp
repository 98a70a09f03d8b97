// A walk through the library for an application developer. Run it in an
// empty folder: the library writes its files relative to the working folder.
#include "CVNCommonTools/LogManager.h"
#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/MetaDataManager.h"

#include <iostream>
#include <string>

using CorvaneSpace::StringHelper;

namespace {

void textUtilities() {
    std::cout << "== text utilities" << std::endl;
    // The library keeps its own texts in GBK; values reach SQLite as UTF-8.
    const std::string gbk = "数据模型";
    std::cout << "GBK bytes:   ";
    StringHelper::StringToHex(gbk);
    std::cout << "UTF-8 bytes: ";
    StringHelper::StringToHex(StringHelper::GBKToUTF8(gbk));

    std::string value = "it's";
    StringHelper::string_replace(value, "'", "''");
    std::cout << "quoted for SQL: '" << value << "'" << std::endl;

    std::string padded = "  T_M_EntityModel  ";
    StringHelper::TrimSpace(padded);
    std::cout << "trimmed: [" << padded << "], upper: " << StringHelper::strToUpper(padded) << std::endl;
    std::cout << "new row id from \"7;\": " << StringHelper::string2int(StringHelper::splitString("7;", ";")[0])
              << std::endl;
    std::cout << "one third: " << StringHelper::doubleTostring(1.0 / 3.0) << std::endl;
}

void timeUtilities() {
    std::cout << "== time, date and GUID texts" << std::endl;
    std::cout << "now:          " << StringHelper::currTimeStr(0) << std::endl;
    std::cout << "with ms:      " << StringHelper::currTimeStr(7) << std::endl;
    std::cout << "two days ago: " << StringHelper::dateTo(-2) << std::endl;
    StringHelper::createGUID();
}

// Opens a session on a database file, writes through the session's buffer
// and reads the new row IDs from the commit's answer.
int dataService() {
    std::cout << "== data service" << std::endl;
    CorvaneSpace::CVNService service;  // also starts the process log, log/YYYYMMDD.log
    CorvaneSpace::CVNSession* session = nullptr;
    CorvaneSpace::ResultMsg opened = service.createSession("example.db", session);
    if (opened.code != 0 || session == nullptr) {
        std::cerr << "cannot open example.db: " << opened.code << opened.msg << std::endl;
        return 1;
    }

    // Statements collect in the session and run as one transaction.
    session->addSqlStr("create table if not exists T_Example(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, Name varchar(255));");
    session->addSqlStr("insert into T_Example(Name) values('" + StringHelper::GBKToUTF8("第一行") + "');");
    session->addSqlStr("select distinct last_insert_rowid() as rowid from T_Example;");
    CorvaneSpace::ResultMsg committed = session->commit();
    std::cout << "commit: code " << committed.code << ", new row id " << StringHelper::string2int(committed.msg)
              << std::endl;

    // A failing batch is rolled back as a whole and reported with its SQL.
    session->addSqlStr("insert into T_Example(Name) values('lost');");
    session->addSqlStr("insert into T_Missing values(1);");
    CorvaneSpace::ResultMsg failed = session->commit();
    std::cout << "failed commit: code " << failed.code << ", message: " << failed.msg << std::endl;
    session->addSqlStr("select count(*) from T_Example;");
    const CorvaneSpace::ResultMsg counted = session->commit();
    std::cout << "rows now: " << counted.msg << std::endl;

    // Managers work on the session; deleting the session through one of them
    // leaves every manager on it without a session.
    CorvaneSpace::MetaDataManager* meta = nullptr;
    CorvaneSpace::InstanceDataManager* instance = nullptr;
    session->createMetaDataManager(meta);
    session->createInstanceDataManager(instance, 0);
    meta->deletePSession();
    std::cout << "session after deletePSession: " << (instance->getPSession() == nullptr ? "none" : "still there")
              << std::endl;
    delete instance;
    delete meta;
    return 0;
}

// The log manager's own text file, as an application may keep it.
void ownLog() {
    std::cout << "== own log" << std::endl;
    CorvaneSpace::LogManager log;  // DB_Log/db_logYYYYMMDD.log
    log.writeHeader();
    log.appFunBegin("ownLog");
    log.appendMsg("abc");
    log.appendError("ownLog()", "an example error");
    log.appFunEnd("ownLog");
    std::cout << "wrote " << log.logFileName() << std::endl;
}

}  // namespace

int main() {
    textUtilities();
    timeUtilities();
    const int rc = dataService();
    ownLog();
    return rc;
}
