// The rules by which versions of an entity model (T_M_EntityModel rows) are
// numbered, locked, released, changed and deleted.
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/internal/IntCells.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SessionCommit.h"
#include "service/internal/SqlGuard.h"
#include "service/internal/SqlText.h"
#include "service/internal/TableRowBuilder.h"
#include "service/internal/TransactionScope.h"

#include <climits>
#include <string>

namespace CorvaneSpace {
namespace {

const char* const kModelTable = "T_M_EntityModel";

// The columns both writers of a whole version write, from Name on.
TableRowBuilder& modelColumns(TableRowBuilder& row, const MEntityModel& model, int version) {
    return row.text("Name", model.Name)
        .number("Version", version)
        .text("Type", StringHelper::int2String(model.Type))
        .text("Description", model.Description)
        .number("isVersionLocked", model.isVersionLocked)
        .number("isDeleted", model.isDeleted)
        .number("isReleased", model.isReleased)
        .text("DisplayName", model.DisplayName);
}

// Appends an update of one flag of the rows the conditions select and
// commits it.
ResultMsg setFlag(CVNSession& session, const std::string& column, const std::string& value,
                  const std::list<IQueryCondition>& conditions) {
    TableRowBuilder row(kModelTable);
    row.add(column, 1, value);
    InstanceDataManager writer(&session, 0);
    return commitUnlessRefused(session, writer.updateITableData(row.row(), conditions));
}

}  // namespace

ResultMsg MetaDataManager::getCurrMaxVersionNoFromDB(int& maxVersion, std::string modelName) {
    if (const ResultMsg refused = sqlguard::checkModelName(modelName); refused.code != 0) {
        return refused;
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    maxVersion = 0;
    const std::string sql =
        "SELECT \tmax(version) from T_M_EntityModel  where name='" + sqltext::storedNameBody(modelName) + "'; ";
    // A name without versions gives one row holding NULL, which reads as 0.
    return queryread::readRecords(*_pSession, sql, [&maxVersion](const ResultSetI& row) {
        return readIntCell(row, 1, kModelTable, "max(version)", maxVersion);
    });
}

ResultMsg MetaDataManager::addEntityModel(MEntityModel& model) {
    if (const ResultMsg refused = sqlguard::checkModelName(model.Name); refused.code != 0) {
        return refused;
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // The highest version is read and the next one written under one write
    // lock: another writer cannot add a version in between, so no number is
    // handed out twice.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    // A read that failed has not shown which version is the highest or
    // whether it is locked: the add stops with that failure.
    int highest = -1;
    ResultMsg result = getCurrMaxVersionNoFromDB(highest, model.Name);
    if (result.code != 0) {
        return result;
    }
    if (highest < 0) {
        return answers::refused("元模型库版本号异常，为负值");
    }
    if (highest == INT_MAX) {
        return answers::refused("元模型库版本号已达上限，不能继续添加新的数据模型：" + StringHelper::int2String(highest));
    }
    if (highest > 0) {
        MEntityModel stored;
        result = getEntityModelByVersion(highest, model.Name, stored);
        if (result.code != 0) {
            return result;
        }
        if (stored.ID > 0 && stored.isVersionLocked != 1) {
            return answers::refused("最大版本号对应数据模型，未定版。不能继续添加新的数据模型。");
        }
    }
    model.Version = highest + 1;

    TableRowBuilder row(kModelTable);
    row.add("ID", 1, "NULL");
    modelColumns(row, model, model.Version);
    InstanceDataManager writer(_pSession, 0);
    result = commitUnlessRefused(*_pSession, writer.addITableData(row.row(), 1));
    if (result.code != 0) {
        return result;
    }
    // A row whose ID the record cannot hold is undone with the scope; the
    // record gets its ID only once the scope is kept.
    int newId = 0;
    if (const ResultMsg taken = newRowIdOf(result.msg, newId); taken.code != 0) {
        return taken;
    }
    result = scope.commitWith(result);
    if (result.code == 0) {
        model.ID = newId;
    }
    return result;
}

ResultMsg MetaDataManager::isEntityModelVersionLocked(int version, std::string modelName) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    MEntityModel stored;
    ResultMsg result = getEntityModelByVersion(version, modelName, stored);
    result.code = stored.isVersionLocked;
    result.msg = result.code != 0 ? "locked!" : "not locked!";
    return result;
}

ResultMsg MetaDataManager::lockEntityModelVersion(int modelId) {
    if (modelId <= 0) {
        return answers::refused("id <= 0 未保存EntityModel数据对象");
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    return setFlag(*_pSession, "isVersionLocked", "1", {queryCondition("ID", "=", modelId)});
}

ResultMsg MetaDataManager::unlockEntityModelVersion(int modelId) {
    if (modelId <= 0) {
        return answers::refused("id <= 0 未保存EntityModel数据对象");
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    return setFlag(*_pSession, "isVersionLocked", "0", {queryCondition("ID", "=", modelId)});
}

ResultMsg MetaDataManager::releaseEntityModel(int version, std::string modelName) {
    if (const ResultMsg refused = sqlguard::checkModelName(modelName); refused.code != 0) {
        return refused;
    }
    if (version <= 0) {
        return answers::refused("version <= 0 版本号不合理");
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // Nobody may unlock the version between the check and the release.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    // The lock query answers with the flag alone, so a read that failed
    // would pass for "not locked"; the release reads the version itself to
    // return that failure.
    MEntityModel stored;
    const ResultMsg read = getEntityModelByVersion(version, modelName, stored);
    if (read.code != 0) {
        return read;
    }
    if (stored.isVersionLocked == 0) {
        return answers::refused("此版本数据模型未定版，请定版后重新尝试发布!");
    }
    const ResultMsg result =
        setFlag(*_pSession, "isReleased", "1",
                {queryCondition("version", "=", version, " and "),
                 queryCondition("name", "=", "'" + sqltext::storedNameBody(modelName) + "'")});
    return scope.commitUnlessFailed(result);
}

ResultMsg MetaDataManager::updateEntityModel(MEntityModel model) {
    if (const ResultMsg refused = sqlguard::checkModelName(model.Name); refused.code != 0) {
        return refused;
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // Nobody may lock or change the version between the checks and the
    // update.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    MEntityModel stored;
    ResultMsg result = getEntityModelByVersion(model.Version, model.Name, stored);
    if (result.code != 0) {
        return result;  // the checks below need the stored version
    }
    if (stored.isVersionLocked == 1) {
        return answers::refused(" 该版本数据模型已定版，不能修改。 版本号：" + StringHelper::int2String(model.Version));
    }
    bool changes = false;
    // The stored name is UTF-8, as every text the library stores.
    if (stored.Name != StringHelper::GBKToUTF8(model.Name)) {
        result.msg = " 数据模型的名称name不能修改!";
        changes = true;
    }
    if (stored.Type != model.Type) {
        result.msg += "  数据模型的类型Type暂时不支持修改!";
        changes = true;
    }
    if (changes) {
        result.code = 1;
        return result;
    }
    // The checks were made on the row of this name and version; the update
    // writes the row with the record's ID, so both must be the same row.
    if (stored.ID <= 0 || stored.ID != model.ID) {
        return answers::refused(" 数据模型ID与名称、版本号不符，不能修改。 ID：" + StringHelper::int2String(model.ID));
    }

    TableRowBuilder row(kModelTable);
    modelColumns(row, model, model.Version);
    InstanceDataManager writer(_pSession, 0);
    return scope.commitUnlessFailed(
        commitUnlessRefused(*_pSession, writer.updateITableData(row.row(), {queryCondition("id", "=", model.ID)})));
}

ResultMsg MetaDataManager::delEntityModelById(int modelId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // The version's row goes only together with its table definitions, and
    // nobody may release it between the check and the deletion.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    MEntityModel stored;
    ResultMsg read = getEntityModelByID(modelId, stored);
    if (read.code != 0) {
        return read;  // whether the version is released is not known
    }
    if (stored.isReleased == 1) {
        return answers::refused("该版本数据模型已经发布，不允许删除！");
    }

    InstanceDataManager writer(_pSession, 0);
    ResultMsg result = writer.deleteITableDataById(kModelTable, modelId);
    if (result.code != 0) {
        return result;
    }
    // Its final commit runs the version's delete with the definitions' ones.
    result = delMTableByEntityModelId(stored.ID);
    if (result.code != 0) {
        _pSession->commit();  // a refusal left the delete pending: see below
        return result;
    }
    return scope.commitWith(result);
}

ResultMsg MetaDataManager::delEntityModelByVersion(int version, std::string modelName) {
    if (const ResultMsg refused = sqlguard::checkModelName(modelName); refused.code != 0) {
        return refused;
    }
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // As for the deletion by ID.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    MEntityModel stored;
    ResultMsg read = getEntityModelByVersion(version, modelName, stored);
    if (read.code != 0) {
        return read;  // whether the version is released is not known
    }
    if (stored.isReleased == 1) {
        return answers::refused("待删除数据模型已发布，不能删除！");
    }

    InstanceDataManager writer(_pSession, 0);
    ResultMsg result = writer.deleteITableDataByCondition(
        kModelTable, {queryCondition("version", " = ", version, " AND "),
                      queryCondition("name", " = ", "'" + sqltext::storedNameBody(modelName) + "'")});
    if (result.code != 0) {
        return result;
    }
    result = delMTableByEntityModelId(stored.ID);
    if (result.code != 0) {
        // A cascade that refused committed nothing, so the version's delete
        // still waits in the buffer: run it inside the scope, whose rollback
        // then undoes it with everything else, rather than leave it for an
        // unrelated later commit.
        _pSession->commit();
        return result;
    }
    return scope.commitUnlessFailed(_pSession->commit());
}

}  // namespace CorvaneSpace
