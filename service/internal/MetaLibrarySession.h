#ifndef SERVICE_INTERNAL_METALIBRARYSESSION_H
#define SERVICE_INTERNAL_METALIBRARYSESSION_H

#include "CVNCommonTools/ResultMsg.h"

namespace CorvaneSpace {

class CVNService;
class MetaDataManager;

// The metadata library of a service, opened on a session of its own with a
// MetaDataManager on it for the length of one operation. Manager and
// session are deleted with it.
class MetaLibrarySession {
public:
    // Opens the file of the service's settings (metaModelPath).
    explicit MetaLibrarySession(CVNService& service);
    ~MetaLibrarySession();
    MetaLibrarySession(const MetaLibrarySession&) = delete;
    MetaLibrarySession& operator=(const MetaLibrarySession&) = delete;

    bool isOpen() const { return _manager != nullptr; }
    // What CVNService::createSession answered.
    const ResultMsg& openResult() const { return _opened; }
    // Only while isOpen().
    MetaDataManager& manager() const { return *_manager; }

private:
    ResultMsg _opened;
    MetaDataManager* _manager = nullptr;
};

}  // namespace CorvaneSpace

#endif
