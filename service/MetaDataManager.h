#ifndef SERVICE_METADATAMANAGER_H
#define SERVICE_METADATAMANAGER_H

#include "CVNCommonTools/CVNExport.h"
#include "service/dataManager.h"

namespace CorvaneSpace {

// Reads and writes the definitions of the metadata library on its session.
class CVN_EXPORT MetaDataManager : public dataManager {
public:
    explicit MetaDataManager(CVNSession* session);
    ~MetaDataManager() override;
};

}  // namespace CorvaneSpace

#endif
