// The creation of an instance database: a new file with the information
// table and one data table per table definition of one model version, and
// the information row written last.
#include "service/InstanceDataManager.h"

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "service/internal/InformationRow.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/SessionCommit.h"
#include "service/internal/TransactionScope.h"

namespace CorvaneSpace {
namespace {

MNormalColumn infoColumn(const std::string& name, int dataType, const std::string& label) {
    MNormalColumn column;
    column.Name = name;
    column.DataType = dataType;
    column.Description = label;
    return column;
}

// The definitions of the information table. The four names that end in a
// blank are kept so: the statement has two blanks before their types, and
// SQLite names the columns without the blank.
std::list<MNormalColumn> infoTableColumns() {
    return {
        infoColumn("name", 2, "名称"),
        infoColumn("version", 1, "版本号"),
        infoColumn("checkCode", 2, "校验码"),
        infoColumn("type", 2, "类型"),
        infoColumn("description", 2, "描述"),
        infoColumn("isEncrypted ", 1, "是否加密"),
        infoColumn("location ", 2, "db文件路径"),
        infoColumn("MProjectGUID ", 2, "MProjectGUID"),
        infoColumn("M_CVQVersion ", 2, "本数据文件对应的元模型版本"),
    };
}

// The column definitions of one table, in list order; kinds 4 and 5 are
// stored as blobs.
std::list<MNormalColumn> columnsOfTable(const std::list<MNormalColumn>& all, int tableId) {
    std::list<MNormalColumn> columns;
    for (const MNormalColumn& column : all) {
        if (column.T_M_EntityTableID == tableId) {
            columns.push_back(column);
            if (column.DataType == 4 || column.DataType == 5) {
                columns.back().DataType = 6;
            }
        }
    }
    return columns;
}

}  // namespace

// Contract: the definitions are read through this manager's session; the
// new file is opened through that session's service. Everything written to
// the new file (the information table, the data tables, the information row)
// is one transaction: a creation that stops leaves no table and no row of
// its own in the file (a file that did not exist remains as an empty
// database file). On success msg is the information row's ID followed by
// ";", and with keepSession exactly 1 session receives the open session on
// the new file; on every other path session keeps its value.
ResultMsg InstanceDataManager::createEntityModelInstance_Create(IEntityModel info, CVNSession*& session,
                                                                int keepSession) {
    if (_pSession == nullptr) {
        return answers::noSession();
    }
    ResultMsg result;
    CVNService* service = _pSession->getPService();
    if (service == nullptr) {
        result.code = 1;
        result.msg = "会话没有所属的服务，无法创建实例数据库文件";
        return result;
    }

    const std::string entityModelInstancePath = info.location;
    CVNSession* pSessionInstance = nullptr;
    result = service->createSession(entityModelInstancePath, pSessionInstance);
    if (result.code != 0 || pSessionInstance == nullptr) {
        delete pSessionInstance;
        return result;
    }

    InstanceDataManager* pInstanceDM = nullptr;
    pSessionInstance->createInstanceDataManager(pInstanceDM, 1);
    MetaDataManager* pMetaDM = nullptr;

    {
        TransactionScope scope(pSessionInstance);
        // Ends the attempt: everything written to the new file is rolled back
        // before the working objects go.
        auto stop = [&](ResultMsg failure) {
            scope.rollback();
            delete pMetaDM;
            delete pInstanceDM;
            delete pSessionInstance;
            return failure;
        };
        if (!scope.isOpen()) {
            return stop(scope.beginResult());
        }

        MTable infoTable;
        infoTable.Name = kInformationTable;
        result = pInstanceDM->addMTableInstance(infoTable, infoTableColumns());
        if (result.code != 0) {
            return stop(std::move(result));
        }

        // A definition that could not be read would make a database that
        // looks complete and is not: a failed read stops the creation.
        _pSession->createMetaDataManager(pMetaDM);
        MEntityModel mEntityModel;
        result = pMetaDM->getEntityModelByVersion(info.version, info.name, mEntityModel);
        if (result.code != 0) {
            return stop(std::move(result));
        }
        if (mEntityModel.ID <= 0) {
            result.code = 1;
            result.msg = "没有查找到 MEntityModel 元数据";
            return stop(std::move(result));
        }
        std::list<MTable> tableListQueryed;
        result = pMetaDM->getMTableListByEntityModelId(mEntityModel.ID, tableListQueryed);
        if (result.code != 0) {
            return stop(std::move(result));
        }
        if (tableListQueryed.empty()) {
            result.code = 0;
            result.msg = "没有查找到 Table 元数据";
            return stop(std::move(result));
        }
        std::list<MNormalColumn> columnList;
        result = pMetaDM->getMNormalColumnListByEntityModelId(mEntityModel.ID, columnList, 0);
        delete pMetaDM;
        pMetaDM = nullptr;
        if (result.code != 0) {
            return stop(std::move(result));
        }

        for (const MTable& table : tableListQueryed) {
            result = pInstanceDM->addMTableInstance(table, columnsOfTable(columnList, table.ID));
            if (result.code != 0) {
                return stop(std::move(result));
            }
        }

        result = commitUnlessRefused(*pSessionInstance, pInstanceDM->addITableData(informationRow(info), 1));
        if (result.code != 0) {
            return stop(std::move(result));
        }
        ResultMsg kept = scope.commit();
        if (kept.code != 0) {
            return stop(std::move(kept));
        }
    }

    if (keepSession == 1) {
        session = pSessionInstance;
    } else {
        delete pSessionInstance;
    }
    delete pInstanceDM;
    return result;
}

}  // namespace CorvaneSpace
