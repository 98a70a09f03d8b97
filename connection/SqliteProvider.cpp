/*
 * Turns the stored path into open connections, translating it afresh on each createConnection, and
 * keeps every connection in a list until it is released or the provider goes.
 */
#include "connection/ConnProviderSqlite.h"

#include "connection/SqliteConnection.h"
#include "connection/SqlitePath.h"

#include <algorithm>
#include <vector>

namespace CorvaneSpace {

struct ConnProviderSqlite::Impl {
    std::string path;
    std::vector<std::unique_ptr<SqliteConnection>> connections;
};

ConnProviderSqlite::ConnProviderSqlite(std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
}

ConnProviderSqlite::~ConnProviderSqlite() = default;

int ConnProviderSqlite::createConnection(ConnectionI*& connection) {
    // Cleared first, so each failing return below leaves the caller with null.
    connection = nullptr;
    std::string native;
    if (!sqlite_path::toNativePath(impl_->path, native)) {
        return SQLITE_CANTOPEN;
    }
    std::unique_ptr<SqliteConnection> opened;
    const int rc = SqliteConnection::open(native, opened);
    if (rc != SQLITE_OK) {
        return rc;
    }
    impl_->connections.push_back(std::move(opened));
    // The raw pointer stays valid when the vector grows, because only the owning pointers move,
    // not the connections.
    connection = impl_->connections.back().get();
    return SQLITE_OK;
}

void ConnProviderSqlite::releaseConnection(ConnectionI*& connection) {
    if (connection == nullptr) {
        return;
    }
    auto& held = impl_->connections;
    auto it = std::find_if(held.begin(), held.end(), [connection](const std::unique_ptr<SqliteConnection>& c) {
        return static_cast<ConnectionI*>(c.get()) == connection;
    });
    if (it != held.end()) {
        // Erasing destroys the connection, so a pointer to one of its statements is dead after
        // this.
        held.erase(it);
        connection = nullptr;
    }
}

}  // namespace CorvaneSpace
