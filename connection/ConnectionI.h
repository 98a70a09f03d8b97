#ifndef CONNECTION_CONNECTIONI_H
#define CONNECTION_CONNECTIONI_H

#include "CVNCommonTools/ResultMsg.h"
#include "connection/MarlixExport.h"

#include <string>

namespace CorvaneSpace {

class StatementI;

// One open database. It belongs to the provider that made it: give it back
// with ConnProviderSqlite::releaseConnection, which also frees every
// statement and result set still open on it.
//
// Codes are SQLite's primary result codes (0 success); messages are SQLite's
// own or, for input this library refuses before SQLite sees it, its own.
class MARLIX_EXPORT ConnectionI {
public:
    ConnectionI(const ConnectionI&) = delete;
    ConnectionI& operator=(const ConnectionI&) = delete;

    // statement receives a new statement of this connection; returns 0.
    virtual int createStatement(StatementI*& statement) = 0;
    // Frees a statement of this connection with its result sets. Null is
    // accepted; a pointer this connection did not hand out is ignored.
    virtual void releaseStatement(StatementI* statement) = 0;

    // Transaction scopes nest: the outermost beginTransaction is BEGIN and
    // commit/rollback end it with COMMIT/ROLLBACK; an inner one is a
    // SAVEPOINT, whose commit releases it (its work then belongs to the
    // enclosing scope) and whose rollback undoes only its own work.
    // A failed commit leaves the scope open, so the caller can roll it back;
    // rollback always closes the scope. commit or rollback with no scope
    // open fails with code 1. When SQLite has already undone the whole
    // transaction by itself (some I/O and memory errors do), an inner
    // beginTransaction and a commit fail and a rollback succeeds.
    virtual ResultMsg beginTransaction() = 0;
    virtual ResultMsg commit() = 0;
    virtual ResultMsg rollback() = 0;

    // Runs every statement of the batch in order, over its whole length.
    // On success: code 0 and msg holds every value of every row that the
    // statements returned, as text, each followed by ";" (a NULL value as
    // the empty text). On the first failure it stops: SQLite's code and
    // message; statements before it have run. A batch holding a zero byte
    // is refused (code 21) and nothing runs. An empty batch succeeds.
    // The batch is only read: a session's batch can be large, and the
    // caller keeps it for its own failure message.
    virtual ResultMsg execute(const std::string& sql) = 0;

    // A scope like beginTransaction's, for work that decides from what it
    // reads: the outermost one is BEGIN IMMEDIATE, which takes the
    // database's write lock before anything is read, so no other connection
    // can change what the scope has read until it ends. While another
    // connection holds that lock it waits for the busy timeout and then
    // fails with SQLite's busy code (5), and nothing is open. An inner one
    // is a SAVEPOINT like any other: it joins the enclosing transaction,
    // which keeps the kind it was begun with. One begun by beginTransaction
    // takes the write lock only at its first write, and SQLite cannot wait
    // there: when another connection holds the lock, or has changed the
    // database since the transaction first read, that write fails at once
    // with the busy code, so the work still never builds on a stale read.
    // (Added after the other slots, so that theirs stay where they were.)
    virtual ResultMsg beginImmediateTransaction() = 0;

protected:
    ConnectionI() = default;
    virtual ~ConnectionI();
};

}  // namespace CorvaneSpace

#endif
