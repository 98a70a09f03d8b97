#include "service/InstanceDataManager.h"

namespace CorvaneSpace {

InstanceDataManager::InstanceDataManager(CVNSession* session, int loadCache)
    : dataManager(session), _loadCache(loadCache) {
    if (_loadCache == 1) {
        initialMetaDataCache();  // a manager is made whether or not the cache loads
    }
}

InstanceDataManager::~InstanceDataManager() = default;

}  // namespace CorvaneSpace
