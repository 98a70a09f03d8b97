// The metadata cache of InstanceDataManager: a snapshot of the definitions
// of the database's model version, loaded from the service's metadata
// library, and the lookups that answer from it without touching a database.
//
// Names in the cache were read back from the metadata library, where text is
// stored as UTF-8. A lookup takes a name in either form: as the library hands
// it out (the stored form, matched as given first) or as a caller writes it
// (GBK, matched by its UTF-8 conversion when the name as given matched
// nothing). An ASCII name is the same in both forms. A name with a zero byte
// is refused: its conversion would stop there and match another name.
#include "service/InstanceDataManager.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "service/internal/ManagerAnswers.h"
#include "service/internal/MetaLibrarySession.h"
#include "service/internal/SqlGuard.h"

#include <string>
#include <utility>
#include <vector>

namespace CorvaneSpace {
namespace {

// Upper case of the ASCII letters only. The cached names are UTF-8, whose
// multi-byte characters use bytes of 0x80 and above only, so this leaves
// every character but an ASCII letter as it is (a GBK-aware case change
// would misread the UTF-8 bytes as two-byte GBK characters).
std::string asciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The forms of a name a lookup tries, in order: as given, then converted
// from GBK when that differs.
std::vector<std::string> formsOf(const std::string& name) {
    std::vector<std::string> forms{name};
    const std::string converted = StringHelper::GBKToUTF8(name);
    if (converted != name) {
        forms.push_back(converted);
    }
    return forms;
}

}  // namespace

// Contract: without a session nothing changes ("_pSession = NULL !", code 0).
// A failed read of the information row keeps its code with the message
// "未找到当前EntityModel的信息"; a failure to open the metadata library is
// returned as createSession gave it; a failed read of the model version, its
// tables or its columns is returned as that read gave it. In all these cases
// the lists and the cached model record stay as they were (the information
// row is read in place and may have changed). Otherwise the result is that
// of the column read; a model version that is not stored is no failure.
ResultMsg InstanceDataManager::initialMetaDataCache() {
    if (_pSession == nullptr) {
        return answers::noSession();
    }

    ResultMsg result = getEntityModelInstanceInfo(_entityModelInfo);
    if (result.code != 0) {
        result.msg = "未找到当前EntityModel的信息";
        return result;
    }

    CVNService* service = _pSession->getPService();
    if (service == nullptr) {
        result.code = 1;
        result.msg = "会话没有所属的服务，无法打开元数据库以加载元数据缓存";
        return result;
    }
    MetaLibrarySession library(*service);
    if (!library.isOpen()) {
        return library.openResult();
    }
    MetaDataManager& metaManager = library.manager();

    // Read into a copy, so that a read that fails leaves the snapshot whole.
    // The name was read back as UTF-8; the model read converts the name it
    // is given, so it gets the GBK form.
    MMetaDataSet loaded;
    loaded.entityModel = _metaDataCache.entityModel;  // kept when the version is not stored
    result = metaManager.getEntityModelByVersion(_entityModelInfo.version,
                                                 StringHelper::UTF8ToGBK(_entityModelInfo.name), loaded.entityModel);
    if (result.code != 0) {
        return result;
    }
    result = metaManager.getMTableListByEntityModelId(loaded.entityModel.ID, loaded.tableList);
    if (result.code != 0) {
        return result;
    }
    result = metaManager.getMNormalColumnListByEntityModelId(loaded.entityModel.ID, loaded.colList, 0);
    if (result.code != 0) {
        return result;
    }
    _metaDataCache = std::move(loaded);
    return result;
}

ResultMsg InstanceDataManager::getMTableCacheByID(int tableId, MTable& table) {
    ResultMsg result;
    if (tableId < 1) {
        result.msg = " tableId <=0 ";
        return result;
    }
    for (const MTable& cached : _metaDataCache.tableList) {
        if (cached.ID == tableId) {
            table = cached;
            break;
        }
    }
    return result;
}

ResultMsg InstanceDataManager::getMTableCacheByInnerName(std::string innerName, MTable& table) {
    ResultMsg result;
    if (innerName.empty()) {
        result.msg = " tableName.length() <= 0 ";
        return result;
    }
    result = sqlguard::checkNoZeroByte("表名", innerName);
    if (result.code != 0) {
        return result;
    }
    for (const std::string& wanted : formsOf(innerName)) {
        for (const MTable& cached : _metaDataCache.tableList) {
            if (cached.innerName == wanted) {
                table = cached;
                return result;
            }
        }
    }
    return result;
}

ResultMsg InstanceDataManager::getMTableInnerNameByName(std::string tableName, std::string& innerName) {
    const ResultMsg refused = sqlguard::checkNoZeroByte("表名", tableName);
    if (refused.code != 0) {
        return refused;
    }
    for (const std::string& form : formsOf(tableName)) {
        const std::string wanted = asciiUpper(form);
        for (const MTable& cached : _metaDataCache.tableList) {
            if (asciiUpper(cached.Name) == wanted) {
                innerName = cached.innerName;
                return ResultMsg();
            }
        }
    }
    return ResultMsg();
}

ResultMsg InstanceDataManager::getMNormalColInnerNameByName(std::string tableInnerName, std::string columnName,
                                                            std::string& innerName) {
    ResultMsg refused = sqlguard::checkNoZeroByte("表名", tableInnerName);
    if (refused.code == 0) {
        refused = sqlguard::checkNoZeroByte("列名", columnName);
    }
    if (refused.code != 0) {
        return refused;
    }
    MTable table;  // ID 0 when no cached table has that inner name
    getMTableCacheByInnerName(tableInnerName, table);
    for (const std::string& form : formsOf(columnName)) {
        const std::string wanted = asciiUpper(form);
        for (const MNormalColumn& cached : _metaDataCache.colList) {
            if (cached.T_M_EntityTableID == table.ID && asciiUpper(cached.Name) == wanted) {
                innerName = cached.innerName;
                return ResultMsg();
            }
        }
    }
    return ResultMsg();
}

ResultMsg InstanceDataManager::getMNormalColumnListByTableID(int tableId, std::vector<MNormalColumn>& columns) {
    ResultMsg result;
    if (tableId < 1) {
        result.msg = " tableId <=0 ";
        return result;
    }
    for (const MNormalColumn& cached : _metaDataCache.colList) {
        if (cached.T_M_EntityTableID == tableId) {
            columns.push_back(cached);
        }
    }
    return result;
}

}  // namespace CorvaneSpace
