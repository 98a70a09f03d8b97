#include "support/StatementHook.h"

#include <sqlite3.h>

#include <utility>

namespace cvntest {
namespace {

// The live hook; null while there is none. Connections traced by a hook
// that has gone stay traced, and their statements then find no hook here.
StatementHook* liveHook = nullptr;

}  // namespace

StatementHook::StatementHook() {
    liveHook = this;
    // An automatic extension's entry point has the type of a loadable
    // extension's; SQLite takes it as a plain function pointer.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementHook::onOpen));
}

StatementHook::~StatementHook() {
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&StatementHook::onOpen));
    liveHook = nullptr;
}

void StatementHook::onceBefore(const std::string& piece, std::function<void()> action) {
    piece_ = piece;
    action_ = std::move(action);
    fired_ = false;
}

int StatementHook::onOpen(sqlite3* db, char** /*error*/, const sqlite3_api_routines* /*api*/) {
    if (liveHook != nullptr) {
        liveHook->connections_.push_back(db);
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementHook::onTrace, nullptr);
    }
    return SQLITE_OK;
}

int StatementHook::onTrace(unsigned /*type*/, void* /*context*/, void* /*statement*/, void* sql) {
    StatementHook* hook = liveHook;
    if (hook == nullptr || !hook->action_ || sql == nullptr) {
        return 0;
    }
    // The text of a statement as it was prepared (a trigger's statements
    // come as comments, which hold no piece worth waiting for).
    const std::string text = static_cast<const char*>(sql);
    if (text.find(hook->piece_) == std::string::npos) {
        return 0;
    }
    std::function<void()> action = std::move(hook->action_);
    hook->action_ = nullptr;
    hook->fired_ = true;
    action();
    return 0;
}

}  // namespace cvntest
