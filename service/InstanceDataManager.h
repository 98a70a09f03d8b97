#ifndef SERVICE_INSTANCEDATAMANAGER_H
#define SERVICE_INSTANCEDATAMANAGER_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"
#include "service/dataManager.h"
#include "service/records/InstanceRecords.h"
#include "service/records/MetaDataRecords.h"

namespace CorvaneSpace {

// Works on an instance database: its tables, rows and information row, with
// a cache of the definitions of its model version.
class CVN_EXPORT InstanceDataManager : public dataManager {
public:
    // With loadCache exactly 1 the metadata cache is loaded at once; the
    // manager is made whether or not that succeeds.
    InstanceDataManager(CVNSession* session, int loadCache);
    ~InstanceDataManager() override;

    // (Re)loads the information row and the metadata cache.
    ResultMsg initialMetaDataCache();

private:
    int _loadCache;
    IEntityModel _entityModelInfo;
    MMetaDataSet _metaDataCache;
};

}  // namespace CorvaneSpace

#endif
