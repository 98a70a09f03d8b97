/*
 * Hands the session to the base class and adds no cleanup.
 */
#include "service/MetaDataManager.h"

namespace CorvaneSpace {

MetaDataManager::MetaDataManager(CVNSession* session) : dataManager(session) {}

MetaDataManager::~MetaDataManager() = default;

}  // namespace CorvaneSpace
