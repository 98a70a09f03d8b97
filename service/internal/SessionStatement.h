#ifndef SERVICE_INTERNAL_SESSIONSTATEMENT_H
#define SERVICE_INTERNAL_SESSIONSTATEMENT_H

namespace CorvaneSpace {

class CVNSession;
class ConnectionI;
class StatementI;

// A statement of the session's connection, held for one operation and given
// back to the connection on every path, early returns and exceptions
// included. It is not open when the session has no connection or the
// connection hands out no statement; then nothing may be run on it.
class SessionStatement {
public:
    explicit SessionStatement(CVNSession& session);
    ~SessionStatement();
    SessionStatement(const SessionStatement&) = delete;
    SessionStatement& operator=(const SessionStatement&) = delete;

    bool isOpen() const { return _statement != nullptr; }
    // Only while isOpen().
    StatementI* operator->() const { return _statement; }
    StatementI& operator*() const { return *_statement; }

private:
    ConnectionI* _connection = nullptr;
    StatementI* _statement = nullptr;
};

}  // namespace CorvaneSpace

#endif
