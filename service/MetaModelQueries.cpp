// Reads of model versions (T_M_EntityModel rows) into MEntityModel records.
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/internal/IntCells.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SqlGuard.h"
#include "service/internal/SqlText.h"

#include <string>

namespace CorvaneSpace {
namespace {

// The nine columns every model query selects, in their order. A row with an
// integer beyond the range of int leaves the record as it was and fails.
ResultMsg fillModel(const ResultSetI& row, MEntityModel& model) {
    // Starts as a copy of the caller's record, so a member that none of the nine columns sets
    // keeps its value when the copy is taken over.
    MEntityModel read = model;
    IntCells ints(row, "T_M_EntityModel");
    read.ID = ints.read(1, "ID");
    read.Name = row.getString(2);
    read.Version = ints.read(3, "Version");
    read.Type = ints.read(4, "Type");  // stored as the decimal text of the type
    read.Description = row.getString(5);
    read.isVersionLocked = ints.read(6, "isVersionLocked");
    read.isDeleted = ints.read(7, "isDeleted");
    read.isReleased = ints.read(8, "isReleased");
    read.DisplayName = row.getString(9);
    // The caller's record is handed over only here, so the texts read above stay out of it too
    // when an integer fails.
    return ints.keepIfWhole(read, model);
}

}  // namespace

// A code of 0 alone does not prove that the version exists; callers such as addEntityModel pass a
// fresh record and also test its ID.
ResultMsg MetaDataManager::getEntityModelByID(int modelId, MEntityModel& model) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // fillModel reads by position, so this column order is fixed: Version has to stay third and
    // Type fourth.
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel where ID = " +
        StringHelper::int2String(modelId) + " ; ";
    return queryread::readRecords(*_pSession, sql, [&model](const ResultSetI& row) { return fillModel(row, model); });
}

// The name is checked before the session, so a refused name is reported as such even without a
// session.
ResultMsg MetaDataManager::getEntityModelByVersion(int version, std::string modelName, MEntityModel& model) {
    if (const ResultMsg refused = sqlguard::checkModelName(modelName); refused.code != 0) {
        return refused;
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // The name is compared in its stored form, UTF-8, and stands inside quotes in the statement,
    // hence the check above and storedNameBody here.
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel where Version = " +
        StringHelper::int2String(version) + "  and Name = '" + sqltext::storedNameBody(modelName) + "'; ";
    return queryread::readRecords(*_pSession, sql, [&model](const ResultSetI& row) { return fillModel(row, model); });
}

// Reads without a condition or ORDER BY: versions with isDeleted set are listed too, and callers
// cannot rely on any order.
ResultMsg MetaDataManager::getEntityModelList(std::list<MEntityModel>& models) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description, isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel  ; ";
    return queryread::readRecords(*_pSession, sql, queryread::appendingTo(models, fillModel));
}

}  // namespace CorvaneSpace
