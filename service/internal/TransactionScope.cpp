#include "service/internal/TransactionScope.h"

#include "connection/ConnectionI.h"
#include "service/CVNSession.h"

namespace CorvaneSpace {

TransactionScope::TransactionScope(CVNSession* session, Begin begin) : _session(session) {
    ConnectionI* connection = _session != nullptr ? _session->getPConnection() : nullptr;
    if (connection == nullptr) {
        _begun.code = 1;
        _begun.msg = _session == nullptr ? "_pSession = NULL !" : "_pConn = NULL !";
        return;
    }
    _begun = begin == Begin::Immediate ? connection->beginImmediateTransaction() : connection->beginTransaction();
    _open = _begun.code == 0;
}

TransactionScope::~TransactionScope() { rollback(); }

ResultMsg TransactionScope::commit() {
    ResultMsg result;
    if (!_open) {
        result.code = 1;
        result.msg = "no open transaction scope";
        return result;
    }
    ConnectionI* connection = _session->getPConnection();
    result = connection->commit();
    if (result.code != 0) {
        connection->rollback();
    }
    // Cleared after a failed commit too, since the rollback above has already ended the scope.
    _open = false;
    return result;
}

ResultMsg TransactionScope::commitWith(const ResultMsg& result) {
    // Commits whatever code result carries, so callers must return early on inner failures.
    const ResultMsg kept = commit();
    return kept.code != 0 ? kept : result;
}

ResultMsg TransactionScope::commitUnlessFailed(const ResultMsg& result) {
    if (result.code != 0) {
        rollback();
        return result;
    }
    return commitWith(result);
}

void TransactionScope::rollback() {
    if (_open) {
        _session->getPConnection()->rollback();
        _open = false;
    }
}

}  // namespace CorvaneSpace
