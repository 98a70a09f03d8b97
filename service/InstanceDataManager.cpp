#include "service/InstanceDataManager.h"

namespace CorvaneSpace {

InstanceDataManager::InstanceDataManager(CVNSession* session, int loadCache)
    : dataManager(session), _loadCache(loadCache) {
    if (_loadCache == 1) {
        initialMetaDataCache();  // a manager is made whether or not the cache loads
    }
}

InstanceDataManager::~InstanceDataManager() = default;

ResultMsg InstanceDataManager::initialMetaDataCache() {
    ResultMsg result;
    if (_pSession == nullptr) {
        result.msg = "_pSession = NULL !";
        return result;
    }
    // The cache cannot be loaded yet: the metadata reads it needs are not
    // part of the library so far.
    result.code = 1;
    result.msg = "initialMetaDataCache: not available yet";
    return result;
}

}  // namespace CorvaneSpace
