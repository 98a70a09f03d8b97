/*
 * Opens a session, then a manager on it; the object keeps only the manager and reaches the session
 * through it.
 */
#include "service/internal/MetaLibrarySession.h"

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "service/ServiceSettings.h"

namespace CorvaneSpace {

MetaLibrarySession::MetaLibrarySession(CVNService& service) {
    CVNSession* session = nullptr;
    _opened = service.createSession(service.getPSettings()->metaModelPath, session);
    if (_opened.code != 0 || session == nullptr) {
        delete session;
        return;
    }
    session->createMetaDataManager(_manager);
    if (_manager == nullptr) {
        // Without a manager the destructor does nothing, so the session has to be deleted here.
        delete session;
    }
}

MetaLibrarySession::~MetaLibrarySession() {
    if (_manager != nullptr) {
        // The session goes first, while the manager that leads to it still exists.
        _manager->deletePSession();  // the session of its own
        delete _manager;
    }
}

}  // namespace CorvaneSpace
