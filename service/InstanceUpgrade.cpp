// The upgrade of an instance database to a later version of its model: the
// target version's definitions are compared with the metadata cache (the
// current version), and the tables and columns the target adds are created.
// The upgrade only adds; what the target no longer has stays.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "service/internal/InformationRow.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/MetaLibrarySession.h"
#include "service/internal/SessionCommit.h"
#include "service/internal/TableRowBuilder.h"
#include "service/internal/TransactionScope.h"

namespace CorvaneSpace {
namespace {

const char* const kVersionConflict = "元数据出错，出现低版本元数据添加版本却高于高版本的情况！";

ResultMsg failed(int code, const std::string& message) {
    ResultMsg result;
    result.code = code;
    result.msg = message;
    return result;
}

// The inner name of the table, among tables, that the column belongs to;
// empty when there is none.
std::string tableInnerNameOf(const MNormalColumn& column, const std::list<MTable>& tables) {
    for (const MTable& table : tables) {
        if (table.ID == column.T_M_EntityTableID) {
            return table.innerName;
        }
    }
    return std::string();
}

// The first cached table with the target's Name (exact), or null.
const MTable* cachedTableNamed(const std::string& name, const std::list<MTable>& cached) {
    for (const MTable& table : cached) {
        if (table.Name == name) {
            return &table;
        }
    }
    return nullptr;
}

// Fills tablesToAdd and columnsToAdd from the two sets; code 1 with the
// metadata error when the sets contradict each other. Both sets were read
// back from the metadata library, so their names compare as stored.
ResultMsg compareSets(const MMetaDataSet& target, const MMetaDataSet& cache, std::list<MTable>& tablesToAdd,
                      std::list<MNormalColumn>& columnsToAdd) {
    for (const MTable& table : target.tableList) {
        const MTable* old = cachedTableNamed(table.Name, cache.tableList);
        if (old == nullptr || old->addVersion < table.addVersion) {
            tablesToAdd.push_back(table);
        } else if (old->addVersion > table.addVersion) {
            return failed(1, kVersionConflict);
        }
    }

    for (const MNormalColumn& column : target.colList) {
        const std::string targetTable = tableInnerNameOf(column, target.tableList);
        bool corresponded = false;
        for (const MNormalColumn& old : cache.colList) {
            const std::string cachedTable = tableInnerNameOf(old, cache.tableList);
            if (targetTable.empty() || cachedTable.empty()) {
                return failed(1, "元数据出错，出现未找到的表名称！");
            }
            if (old.Name == column.Name && cachedTable == targetTable) {
                if (old.addVersion < column.addVersion) {
                    columnsToAdd.push_back(column);
                } else if (old.addVersion > column.addVersion) {
                    return failed(1, kVersionConflict);
                }
                corresponded = true;
                break;
            }
        }
        if (corresponded) {
            continue;
        }
        bool comesWithItsTable = false;
        for (const MTable& table : tablesToAdd) {
            if (table.ID == column.T_M_EntityTableID) {
                comesWithItsTable = true;
                break;
            }
        }
        if (!comesWithItsTable) {
            columnsToAdd.push_back(column);
        }
    }
    return ResultMsg();
}

}  // namespace

// Contract: refuses a target not above the current version (code 0), a
// target the metadata library does not hold and metadata that contradicts
// the cache (code 1) before anything is created.
// The creations and the version update are one transaction on this
// manager's session: on the first failure everything of the upgrade (and
// whatever the caller had left pending in the session's buffer, which the
// first creation commits) is rolled back, and that failure is returned; the
// version and the cache stay as they were. On success the result is that of
// the reload of the cache.
ResultMsg InstanceDataManager::upgradeVersion(int targetVersion) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result;
    if (_metaDataCache.tableList.empty()) {
        result = initialMetaDataCache();
        if (result.code != 0) {
            return result;
        }
    }
    if (targetVersion <= _entityModelInfo.version) {
        return failed(0, "目标版本号低于或等于当前版本，不必升级");
    }

    CVNService* service = _pSession->getPService();
    if (service == nullptr) {
        return failed(1, "会话没有所属的服务，无法打开元数据库以升级");
    }
    // The cached name was read back as UTF-8; the read converts the name it
    // is given, so it gets the GBK form.
    const std::string modelName = StringHelper::UTF8ToGBK(_metaDataCache.entityModel.Name);
    MMetaDataSet toMMetaDataSet;
    {
        MetaLibrarySession library(*service);
        if (!library.isOpen()) {
            return library.openResult();
        }
        result = library.manager().getMetaDataByVersion(targetVersion, modelName, toMMetaDataSet);
    }
    if (result.code != 0) {
        return failed(result.code, "获取目标版本的元数据失败！" + result.msg);
    }
    // The model record keeps its default ID 0 when no row was read (the
    // library's keys start at 1). Without it there is nothing to upgrade to,
    // and recording the version would make the database claim a version
    // whose definitions it cannot load.
    if (toMMetaDataSet.entityModel.ID <= 0) {
        return failed(1, "元数据库中没有目标版本的数据模型，不能升级！模型名称：" + modelName +
                             " 版本号：" + StringHelper::int2String(targetVersion));
    }

    std::list<MTable> mTableToAddList;
    std::list<MNormalColumn> mNColToAddList;
    result = compareSets(toMMetaDataSet, _metaDataCache, mTableToAddList, mNColToAddList);
    if (result.code != 0) {
        return result;
    }

    {
        TransactionScope scope(_pSession);
        if (!scope.isOpen()) {
            return scope.beginResult();
        }
        for (const MTable& table : mTableToAddList) {
            std::list<MNormalColumn> columns;
            for (const MNormalColumn& column : toMMetaDataSet.colList) {
                if (column.T_M_EntityTableID == table.ID) {
                    columns.push_back(column);  // kinds 4 and 5 as read
                }
            }
            result = addMTableInstance(table, columns);
            if (result.code != 0) {
                return result;  // the scope rolls back every creation
            }
        }
        for (const MNormalColumn& column : mNColToAddList) {
            result = addNormalColumnInstance(tableInnerNameOf(column, toMMetaDataSet.tableList), column);
            if (result.code != 0) {
                return result;
            }
        }

        TableRowBuilder versionRow(kInformationTable);
        versionRow.number("version", targetVersion);
        result = commitUnlessRefused(*_pSession, updateITableData(versionRow.row(), {queryCondition("ID", "=", "1")}));
        if (result.code != 0) {
            return result;
        }
        result = scope.commit();
        if (result.code != 0) {
            return result;
        }
    }

    return initialMetaDataCache();
}

}  // namespace CorvaneSpace
