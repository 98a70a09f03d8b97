/*
 * Opens writers on one database file and runs one's call inside the other's. The hook must outlive
 * this setup: it records each connection as its session opens, and later starts the second call
 * from within the first one's statement.
 */
#include "support/LibraryWriter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace cvntest {

LibraryWriter::LibraryWriter(const StatementHook& hook, const std::string& path)
    : service_(std::make_unique<CorvaneSpace::CVNService>()) {
    // Counted before opening, so exactly one more entry identifies this session's connection, e.g.
    // 1 before and 2 after.
    const std::size_t before = hook.connections().size();
    const CorvaneSpace::ResultMsg opened = service_->createSession(path, session_);
    EXPECT_EQ(opened.code, 0) << opened.msg;
    if (session_ == nullptr) {
        ADD_FAILURE() << "no session on " << path;
        return;
    }
    manager_ = std::make_unique<CorvaneSpace::MetaDataManager>(session_);
    // The session's connection is the one that opened with it.
    if (hook.connections().size() == before + 1) {
        connection_ = hook.connections().back();
    } else {
        ADD_FAILURE() << "the session's connection was not recorded";
    }
}

LibraryWriter::~LibraryWriter() {
    // The manager works on the session, so it goes first; service_ is destroyed after this body.
    manager_.reset();
    delete session_;
}

void LibraryWriter::failWhenBusy() {
    if (connection_ != nullptr) {
        sqlite3_busy_timeout(connection_, 0);
    }
}

TwoWriters::TwoWriters(const std::string& path) : first_(hook_, path), second_(hook_, path) {
    // The second call runs inside the first one's statement, so waiting for the first's lock could
    // not help.
    second_.failWhenBusy();
}

CorvaneSpace::ResultMsg TwoWriters::interleave(const Call& firstCall, const std::string& piece, const Call& secondCall,
                                               CorvaneSpace::ResultMsg& secondResult) {
    hook_.onceBefore(piece, [&] { secondResult = secondCall(second_.manager()); });
    const CorvaneSpace::ResultMsg result = firstCall(first_.manager());
    EXPECT_TRUE(hook_.fired()) << "no statement of the first writer held " << piece;
    // Disarms an action that never fired, since it refers to this call's arguments; it also resets
    // fired(), hence the check above.
    hook_.onceBefore("", nullptr);
    return result;
}

}  // namespace cvntest
