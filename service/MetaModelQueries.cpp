// Reads of model versions (T_M_EntityModel rows) into MEntityModel records.
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SqlGuard.h"
#include "service/internal/SqlText.h"

#include <string>

namespace CorvaneSpace {
namespace {

// The nine columns every model query selects, in their order.
void fillModel(const ResultSetI& row, MEntityModel& model) {
    // Fields are read by position, and the three selects below repeat the same column order. A new
    // column has to go into each of them at the same place.
    model.ID = row.getInt(1);
    model.Name = row.getString(2);
    model.Version = row.getInt(3);
    model.Type = row.getInt(4);  // stored as the decimal text of the type
    model.Description = row.getString(5);
    model.isVersionLocked = row.getInt(6);
    model.isDeleted = row.getInt(7);
    model.isReleased = row.getInt(8);
    model.DisplayName = row.getString(9);
}

}  // namespace

// An ID without a row leaves the caller's record as it was, so the ID of a freshly made record
// tells found from missing.
ResultMsg MetaDataManager::getEntityModelByID(int modelId, MEntityModel& model) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel where ID = " +
        StringHelper::int2String(modelId) + " ; ";
    return queryread::readRows(*_pSession, sql, [&model](const ResultSetI& row) { fillModel(row, model); });
}

ResultMsg MetaDataManager::getEntityModelByVersion(int version, std::string modelName, MEntityModel& model) {
    // The name becomes part of the SQL text below, so it is checked before anything else; a bad
    // name is refused with or without a session.
    if (const ResultMsg refused = sqlguard::checkModelName(modelName); refused.code != 0) {
        return refused;
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // The query writes the quotes itself and storedNameBody supplies what stands between them.
    // Name and version are both needed, because the versions of a model share its name.
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description,isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel where Version = " +
        StringHelper::int2String(version) + "  and Name = '" + sqltext::storedNameBody(modelName) + "'; ";
    return queryread::readRows(*_pSession, sql, [&model](const ResultSetI& row) { fillModel(row, model); });
}

ResultMsg MetaDataManager::getEntityModelList(std::list<MEntityModel>& models) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "SELECT \tID,Name,Version,Type,Description, isVersionLocked,isDeleted,isReleased, DisplayName from "
        "T_M_EntityModel  ; ";
    // There is no where clause, so rows with isDeleted set are listed too. Each row gets its own
    // record, appended behind what the list already holds.
    return queryread::readRows(*_pSession, sql, [&models](const ResultSetI& row) {
        MEntityModel model;
        fillModel(row, model);
        models.push_back(model);
    });
}

}  // namespace CorvaneSpace
