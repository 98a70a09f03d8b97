/*
 * Links managers and sessions in both directions. Construction, copying, assignment and
 * destruction all go through workOn, which leaves the old session's list before joining the new
 * one, so a manager is on one list at most.
 */
#include "service/dataManager.h"

#include "service/CVNSession.h"

namespace CorvaneSpace {

// _pSession starts as null because workOn compares it with the new session and detaches from it.
dataManager::dataManager(CVNSession* session) : _pSession(nullptr) { workOn(session); }

dataManager::dataManager(const dataManager& other) : _pSession(nullptr) { workOn(other._pSession); }

dataManager& dataManager::operator=(const dataManager& other) {
    if (this != &other) {
        workOn(other._pSession);
    }
    return *this;
}

// Takes the manager off its session's list, so no pointer to it stays there.
dataManager::~dataManager() { workOn(nullptr); }

void dataManager::workOn(CVNSession* session) {
    if (_pSession == session) {
        return;
    }
    if (_pSession != nullptr) {
        _pSession->detachManager(this);
    }
    _pSession = session;
    if (_pSession != nullptr) {
        _pSession->attachManager(this);
    }
}

CVNSession* dataManager::getPSession() { return _pSession; }

ResultMsg dataManager::deletePSession() {
    if (_pSession != nullptr) {
        delete _pSession;  // clears _pSession of every manager on it, this one too
        _pSession = nullptr;
    }
    return ResultMsg();
}

}  // namespace CorvaneSpace
