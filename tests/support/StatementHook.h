#ifndef TESTS_SUPPORT_STATEMENTHOOK_H
#define TESTS_SUPPORT_STATEMENTHOOK_H

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_api_routines;

namespace cvntest {

// Reaches the SQLite connections that the library opens, so that a test can
// act at a chosen moment inside an operation. While a hook is alive, every
// connection that this process opens is recorded and traced (SQLite's
// automatic extensions and statement trace). One hook at a time.
class StatementHook {
public:
    StatementHook();
    ~StatementHook();
    StatementHook(const StatementHook&) = delete;
    StatementHook& operator=(const StatementHook&) = delete;

    // The connections opened since the hook was made, oldest first. A
    // connection that has been closed since must not be used.
    const std::vector<sqlite3*>& connections() const { return connections_; }

    // Runs action once, when the next statement whose SQL text holds piece
    // starts to run on any recorded connection: before that statement has
    // taken a lock or read anything. The hook is disarmed before action
    // runs, so statements that action starts do not fire it again.
    void onceBefore(const std::string& piece, std::function<void()> action);

    // Whether the action given last has run.
    bool fired() const { return fired_; }

private:
    static int onOpen(sqlite3* db, char** error, const sqlite3_api_routines* api);
    static int onTrace(unsigned type, void* context, void* statement, void* sql);

    std::vector<sqlite3*> connections_;
    std::string piece_;
    std::function<void()> action_;
    bool fired_ = false;
};

}  // namespace cvntest

#endif
