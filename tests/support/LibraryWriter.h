#ifndef TESTS_SUPPORT_LIBRARYWRITER_H
#define TESTS_SUPPORT_LIBRARYWRITER_H

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/MetaDataManager.h"
#include "support/StatementHook.h"

#include <functional>
#include <memory>
#include <string>

namespace cvntest {

// A writer of its own on a database file of the working folder (the
// metadata library by default): a service, a session and a metadata
// manager, opened while hook records connections, so that the test reaches
// the session's SQLite connection. Two of them are two writers on one file,
// as two applications would be.
class LibraryWriter {
public:
    explicit LibraryWriter(const StatementHook& hook, const std::string& path = "./CVNConfig.cvn");
    ~LibraryWriter();
    LibraryWriter(const LibraryWriter&) = delete;
    LibraryWriter& operator=(const LibraryWriter&) = delete;

    // Whether the session and its connection could be had (a test failure
    // says so when not).
    bool isOpen() const { return connection_ != nullptr; }
    CorvaneSpace::MetaDataManager& manager() { return *manager_; }
    CorvaneSpace::CVNSession& session() { return *session_; }
    sqlite3* connection() const { return connection_; }

    // From now on a statement that finds the library locked by another
    // connection fails with SQLite's busy code at once instead of waiting.
    void failWhenBusy();

private:
    std::unique_ptr<CorvaneSpace::CVNService> service_;
    CorvaneSpace::CVNSession* session_ = nullptr;
    std::unique_ptr<CorvaneSpace::MetaDataManager> manager_;
    sqlite3* connection_ = nullptr;
};

// Two writers on one file, the second of which fails at once when it finds
// the file locked, and a hook to run the second one's call in the middle of
// the first one's.
class TwoWriters {
public:
    explicit TwoWriters(const std::string& path = "./CVNConfig.cvn");

    bool isOpen() const { return first_.isOpen() && second_.isOpen(); }
    LibraryWriter& first() { return first_; }
    LibraryWriter& second() { return second_; }

    using Call = std::function<CorvaneSpace::ResultMsg(CorvaneSpace::MetaDataManager&)>;
    // Returns firstCall's result on the first writer; secondCall runs on the
    // second one when the first starts a statement that holds piece, and
    // secondResult receives its result (a test failure when it never ran).
    CorvaneSpace::ResultMsg interleave(const Call& firstCall, const std::string& piece, const Call& secondCall,
                                       CorvaneSpace::ResultMsg& secondResult);

private:
    StatementHook hook_;
    LibraryWriter first_;
    LibraryWriter second_;
};

}  // namespace cvntest

#endif
