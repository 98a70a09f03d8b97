// The information row of an instance database, in T_I_EntityModelInstanceInfo:
// read from the rows the table holds (the last one wins) and rewritten at the
// row with ID 1.
#include "service/InstanceDataManager.h"

#include "connection/ResultSetI.h"
#include "connection/StatementI.h"
#include "service/internal/InformationRow.h"
#include "service/internal/IntCells.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SessionCommit.h"
#include "service/internal/SessionStatement.h"
#include "service/internal/TableRowBuilder.h"

namespace CorvaneSpace {
namespace {

// Databases made before the last two columns existed are read with the
// second query.
const char* const kReadAllColumns =
    "SELECT Name,Version, CheckCode,type, description, isEncrypted, location,MProjectGUID, M_CVQVersion from "
    "T_I_EntityModelInstanceInfo ; ";
const char* const kReadFirstSevenColumns =
    "SELECT Name,Version, CheckCode,type, description, isEncrypted, location from T_I_EntityModelInstanceInfo ; ";

// Copies every row into the record, so the last row wins; the last two
// columns only when the query selected them. The result is code 0, or the
// failure that ended the rows early: a row that could not be read, or one
// whose version or flag lies beyond the range of int, which leaves the
// record as the rows before it left it.
ResultMsg readRows(ResultSetI& rows, IEntityModel& info, bool alsoLastTwo) {
    ResultMsg result;
    queryread::walkRecords(rows, result, [&info, alsoLastTwo](const ResultSetI& row) {
        IEntityModel read = info;
        IntCells ints(row, kInformationTable);
        read.name = row.getString(1);
        read.version = ints.read(2, "version");
        read.checkCode = row.getString(3);
        read.type = row.getString(4);
        read.description = row.getString(5);
        read.isEncrypted = ints.read(6, "isEncrypted");
        read.location = row.getString(7);
        if (alsoLastTwo) {
            read.MProjectGUID = row.getString(8);
            read.M_CVQVersion = row.getString(9);
        }
        return ints.keepIfWhole(read, info);
    });
    return result;
}

}  // namespace

ResultMsg InstanceDataManager::getEntityModelInstanceInfo(IEntityModel& info) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result;
    SessionStatement statement(*_pSession);
    if (!statement.isOpen()) {
        result.code = 1;
        return result;
    }

    statement->setSql(kReadAllColumns);
    ResultSetI* rows = nullptr;
    result = statement->executeQuery(rows);
    if (rows != nullptr) {
        result = readRows(*rows, info, true);
    } else {
        statement->setSql(kReadFirstSevenColumns);
        ResultSetI* olderRows = nullptr;
        result = statement->executeQuery(olderRows);
        if (olderRows != nullptr) {
            result = readRows(*olderRows, info, false);
            statement->releaseResultSet(olderRows);
        }
    }
    statement->releaseResultSet(rows);
    return result;
}

ResultMsg InstanceDataManager::updateEntityModelInstanceInfo(IEntityModel info) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    return commitUnlessRefused(*_pSession, updateITableData(informationRow(info), {queryCondition("id", "=", "1")}));
}

}  // namespace CorvaneSpace
