// Table definitions (T_M_EntityTable rows) and their model links
// (T_M_R_ModelTable rows).
#include "service/MetaDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "connection/ResultSetI.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "service/internal/IntCells.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/QueryRead.h"
#include "service/internal/SessionCommit.h"
#include "service/internal/TableDefinitionRow.h"
#include "service/internal/TableRowBuilder.h"
#include "service/internal/TransactionScope.h"

#include <string>

namespace CorvaneSpace {
namespace {

// The model version ID that a query selected as its first column.
ResultMsg readModelId(const ResultSetI& row, int& modelId) {
    return readIntCell(row, 1, "T_M_EntityModel", "ID", modelId);
}

// Deletes one table definition from one model version: unlinks it and, when
// no other model version holds it any more, leaves the deletion of its
// column definitions and its row in the session's buffer. *failed is set
// when a read it decides from or the unlinking commit failed, as opposed to
// a refusal; neither writes anything.
ResultMsg deleteTableFromModel(MetaDataManager& manager, CVNSession& session, int tableId, int modelId,
                               bool* failed) {
    *failed = false;
    // Marks the result as a failure on its way out. Plain returns of answers::refused leave the
    // flag false, which is how delMTableByEntityModelId tells a table to pass over from a reason
    // to stop.
    auto failure = [failed](ResultMsg result) {
        *failed = true;
        return result;
    };
    MTable table;
    ResultMsg result = manager.getMTableById(tableId, table);
    if (result.code != 0) {
        return failure(result);
    }
    if (table.ID <= 0) {
        return answers::refused("该Table不存在!");
    }
    MEntityModel model;
    result = manager.getEntityModelByID(modelId, model);
    if (result.code != 0) {
        return failure(result);  // whether the version is locked is not known
    }
    if (model.isVersionLocked == 1) {
        return answers::refused("该MTable所属数据模型已经定版，不允许删除Table!");
    }
    // Which model versions still hold the definition decides whether it goes.
    std::list<int> linkedModels;
    // The list has to be read before the unlinking below, which commits: afterwards this version's
    // link is gone and the test for the sole holder could not find it.
    result = manager.getEntityModelIDListTableLinked(tableId, linkedModels);
    if (result.code != 0) {
        return failure(result);
    }
    if (!linkedModels.empty()) {
        result = manager.removeMTablefromEntityModel(tableId, modelId);
        if (result.code != 0) {
            result.msg = "removeMTablefromEntityModel ERROR: " + result.msg;
            return failure(result);
        }
    }
    // For modelId 4, the links {4} or an empty list let the definition go. With {4, 5} it is
    // merely unlinked from 4, and with {5} it stays because another version holds it.
    const bool onlyThisModel = linkedModels.size() == 1 && linkedModels.front() == modelId;
    if (linkedModels.empty() || onlyThisModel) {
        // These deletes are appended without a commit; in the cascade, a later commit runs them.
        // The row's delete is added only if the one for its columns was accepted.
        InstanceDataManager writer(&session, 0);
        result = writer.deleteITableDataByCondition("T_M_NormalColumn",
                                                    {queryCondition("T_M_EntityTableID", " = ", tableId)});
        if (result.code == 0) {
            result = writer.deleteITableDataById("T_M_EntityTable", tableId);
        }
    }
    return result;
}

}  // namespace

ResultMsg MetaDataManager::addMTable(MTable table) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    if (table.addVersion < 1) {
        table.addVersion = table.Version;
    }
    // The definition and its link stand or fall together, and nobody may
    // delete the definition or link it between the lookups and the writes.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    bool exists = false;
    if (table.ID > 0) {
        // A failed lookup has not shown that the definition is new.
        MTable stored;
        const ResultMsg lookedUp = getMTableById(table.ID, stored);
        if (lookedUp.code != 0) {
            return lookedUp;
        }
        exists = stored.ID > 0;
    }

    int tableId = 0;
    std::string idText;
    if (exists) {
        const ResultMsg updated = updateMTable(table);
        if (updated.code != 0) {
            return updated;
        }
        tableId = table.ID;
        idText = StringHelper::int2String(tableId) + ";";
    } else {
        std::string innerName = table.innerName;
        StringHelper::TrimSpace(innerName);
        if (innerName.empty()) {
            innerName = table.Name + "_" + StringHelper::int2String(table.Version);
        }
        TableRowBuilder row("T_M_EntityTable");
        row.add("ID", 1, "NULL")
            .text("Name", table.Name)
            .number("Version", table.Version)
            .text("Description", table.Description)
            .number("T_M_EntityModelID", table.T_M_EntityModelID)
            .number("isDeleted", table.isDeleted)
            .number("addVersion", table.addVersion)
            .number("delVersion", table.delVersion)
            .text("DisplayName", table.DisplayName)
            .text("innerName", innerName)
            .number("countType", table.countType);
        InstanceDataManager writer(_pSession, 0);
        const ResultMsg inserted = commitUnlessRefused(*_pSession, writer.addITableData(row.row(), 1));
        if (inserted.code != 0) {
            return inserted;
        }
        const ResultMsg taken = newRowIdOf(inserted.msg, tableId);
        if (taken.code != 0) {
            return taken;
        }
        if (tableId <= 0) {
            return answers::refused("新增Table未返回ID：" + inserted.msg);
        }
        idText = inserted.msg;
    }

    const std::string linkSql =
        "SELECT ID,T_M_EntityModelID,T_M_EntityTableID  from T_M_R_ModelTable where "
        "T_M_EntityModelID = " +
        StringHelper::int2String(table.T_M_EntityModelID) +
        "  and T_M_EntityTableID=" + StringHelper::int2String(tableId) + "; ";
    bool linked = false;
    ResultMsg result;
    queryread::readRowsWhile(*_pSession, linkSql, result, [&linked](const ResultSetI&) {
        linked = true;
        return false;  // the first row is enough
    });
    if (result.code != 0) {
        return result;  // not knowing, it would add a second link
    }
    if (!linked) {
        TableRowBuilder link("T_M_R_ModelTable");
        link.number("T_M_EntityModelID", table.T_M_EntityModelID).number("T_M_EntityTableID", tableId);
        InstanceDataManager writer(_pSession, 0);
        result = commitUnlessRefused(*_pSession, writer.addITableData(link.row(), 1));
        if (result.code != 0) {
            return result;
        }
    }
    if (result.code == 0) {
        result.msg = idText;
    }
    return scope.commitWith(result);
}

// Writes every listed column from the record, so the caller must pass a complete one; a field left
// empty overwrites the stored value. T_M_EntityModelID is not among them, so the owning model
// cannot be changed this way. The ID alone selects the row and is not looked up first.
ResultMsg MetaDataManager::updateMTable(MTable table) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    TableRowBuilder row("T_M_EntityTable");
    row.text("Name", table.Name)
        .number("Version", table.Version)
        .text("Description", table.Description)
        .number("IsDeleted", table.isDeleted)
        .number("addVersion", table.addVersion)
        .number("delVersion", table.delVersion)
        .text("DisplayName", table.DisplayName)
        .text("innerName", table.innerName)
        .number("countType", table.countType);
    InstanceDataManager writer(_pSession, 0);
    return commitUnlessRefused(*_pSession, writer.updateITableData(row.row(), {queryCondition("id", " = ", table.ID)}));
}

// Removes the link alone; the definition and its own T_M_EntityModelID stay. The commit also runs
// what already waits in the session's buffer, which during a cascade includes the deletes of
// tables handled before, so a caller that needs all or nothing must hold a TransactionScope.
ResultMsg MetaDataManager::removeMTablefromEntityModel(int tableId, int modelId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    InstanceDataManager writer(_pSession, 0);
    return commitUnlessRefused(
        *_pSession, writer.deleteITableDataByCondition("t_m_r_modeltable",
                                                       {queryCondition("T_M_EntityTableID", " = ", tableId, " and "),
                                                        queryCondition("t_m_entitymodelID", " = ", modelId)}));
}

ResultMsg MetaDataManager::delMTableByIdFromEntityModel(int tableId, int modelId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // Nobody may lock the version or link the definition elsewhere between
    // the checks and the unlinking. The deletion of the definition itself
    // waits in the buffer for the session's next commit.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    bool failed = false;
    return scope.commitUnlessFailed(deleteTableFromModel(*this, *_pSession, tableId, modelId, &failed));
}

ResultMsg MetaDataManager::delMTableByEntityModelId(int modelId) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    // Every unlinking commit and the final one stand or fall together, and
    // nobody may release the version or change its tables meanwhile.
    TransactionScope scope(_pSession, TransactionScope::Begin::Immediate);
    if (!scope.isOpen()) {
        return scope.beginResult();
    }
    // Without the release flag or the full list of tables the cascade would
    // delete blind or leave definitions behind: a failed read stops it.
    MEntityModel model;
    ResultMsg read = getEntityModelByID(modelId, model);
    if (read.code != 0) {
        return read;
    }
    if (model.isReleased == 1) {
        return answers::refused("该MTable所属数据模型已经发布，不允许删除Table!");
    }
    std::list<MTable> tables;
    read = getMTableListByEntityModelId(modelId, tables);
    if (read.code != 0) {
        return read;
    }

    for (const MTable& table : tables) {
        bool failed = false;
        const ResultMsg deleted = deleteTableFromModel(*this, *_pSession, table.ID, modelId, &failed);
        if (failed) {
            return deleted;  // a refused table is passed over, a failure is not
        }
    }
    return scope.commitUnlessFailed(_pSession->commit());
}

ResultMsg MetaDataManager::getMTableById(int tableId, MTable& table) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "SELECT ID,Name,Version,Description,T_M_EntityModelID,isDeleted,addVersion,delVersion, DisplayName, "
        "innerName,countType  from T_M_EntityTable where id = " +
        StringHelper::int2String(tableId) + " ; ";
    return queryread::readRecords(*_pSession, sql,
                                  [&table](const ResultSetI& row) { return readTableDefinition(row, table); });
}

ResultMsg MetaDataManager::getMTableListByEntityModelId(int modelId, std::list<MTable>& tables) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string id = StringHelper::int2String(modelId);

    std::list<MTable> owned;
    const std::string ownedSql =
        "SELECT ID,Name,Version,Description,T_M_EntityModelID,isDeleted,addVersion,delVersion,DisplayName, "
        "innerName,countType from T_M_EntityTable where T_M_EntityModelID = " +
        id + " and isDeleted=0; ";
    ResultMsg result = queryread::readRecords(*_pSession, ownedSql, queryread::appendingTo(owned, readTableDefinition));

    std::list<MTable> linked;
    const std::string linkedSql =
        "select A.ID, A.Name, A.Version, A.Description,  A.isDeleted, A.addVersion, A.delVersion, A.DisplayName, "
        "A.innerName, A.countType  from t_m_entitytable A, t_m_r_modeltable B  where A.ID = B.t_m_entitytableID "
        "and B.t_m_entitymodelID = " +
        id + ";";
    ResultMsg linkedResult;
    const bool linkedRan = queryread::readRecords(*_pSession, linkedSql, linkedResult,
                                                  queryread::appendingTo(linked, readTableDefinitionWithoutOwner));
    // The second read's result stands unless the first one failed: a list
    // missing owned definitions is no success. Without a statement for the
    // second read the result stays that of the first.
    if (linkedRan && result.code == 0) {
        result = linkedResult;
    }

    // Owned definitions first; a linked one only when it is not owned.
    for (const MTable& table : owned) {
        tables.push_back(table);
    }
    for (const MTable& table : linked) {
        bool isOwned = false;
        for (const MTable& own : owned) {
            isOwned = isOwned || own.ID == table.ID;
        }
        if (!isOwned) {
            tables.push_back(table);
        }
    }
    return result;
}

ResultMsg MetaDataManager::getEntityModelIDListTableLinked(int tableId, std::list<int>& modelIds) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    const std::string sql =
        "select A.ID    from T_M_EntityModel A, t_m_r_modeltable B  where A.ID = B.T_M_EntityModelID and "
        "B.T_M_EntityTableID = " +
        StringHelper::int2String(tableId) + ";";
    return queryread::readRecords(*_pSession, sql, queryread::appendingTo(modelIds, readModelId));
}

}  // namespace CorvaneSpace
