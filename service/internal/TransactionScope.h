#ifndef SERVICE_TRANSACTIONSCOPE_H
#define SERVICE_TRANSACTIONSCOPE_H

#include "CVNCommonTools/ResultMsg.h"

namespace CorvaneSpace {

class CVNSession;

// Makes an operation that commits its session several times all-or-nothing.
// It opens a transaction scope on the session's connection; every
// CVNSession::commit made while it is open is then a savepoint of that scope.
// commit() keeps everything; destruction without commit() rolls everything
// back, including statements the caller had left pending in the session's
// buffer that one of the inner commits ran.
//
//   TransactionScope scope(_pSession);
//   if (!scope.isOpen()) return scope.beginResult();
//   ... inner commits, returning on the first failure ...
//   return scope.commit();  // or scope.commitWith(lastInnerResult)
//
// A writer that decides from what it reads opens its scope with
// Begin::Immediate before its first read: the scope then holds the write
// lock from the start, so another writer cannot change what it read before
// it has written (that writer waits, and gets SQLite's busy code once the
// busy timeout has passed). Inside an enclosing scope either kind is a
// savepoint of that scope.
class TransactionScope {
public:
    enum class Begin { Deferred, Immediate };

    explicit TransactionScope(CVNSession* session, Begin begin = Begin::Deferred);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    // Whether the scope could be opened; when not, nothing may run.
    bool isOpen() const { return _open; }
    // The result of opening the scope (code 0 when it is open).
    const ResultMsg& beginResult() const { return _begun; }

    // Keeps the work. A failed commit rolls the scope back and returns the
    // failure; with no open scope it returns code 1.
    ResultMsg commit();
    // Keeps the work like commit(); returns the commit's failure, or result
    // when the commit succeeded.
    ResultMsg commitWith(const ResultMsg& result);
    // Ends the scope by the outcome of its last step: when result failed,
    // rolls back and returns result; otherwise as commitWith(result).
    ResultMsg commitUnlessFailed(const ResultMsg& result);
    // Undoes the work now (also done by the destructor).
    void rollback();

private:
    CVNSession* _session;
    ResultMsg _begun;
    bool _open = false;
};

}  // namespace CorvaneSpace

#endif
