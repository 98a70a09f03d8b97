/*
 * Ties a statement to a scope: the constructor takes it from the session's connection, and the
 * destructor returns it to that same connection, kept in _connection.
 */
#include "service/internal/SessionStatement.h"

#include "connection/ConnectionI.h"
#include "service/CVNSession.h"

namespace CorvaneSpace {

SessionStatement::SessionStatement(CVNSession& session) : _connection(session.getPConnection()) {
    if (_connection != nullptr) {
        _connection->createStatement(_statement);
    }
}

SessionStatement::~SessionStatement() {
    if (_connection != nullptr) {
        _connection->releaseStatement(_statement);  // also frees its result sets
    }
}

}  // namespace CorvaneSpace
