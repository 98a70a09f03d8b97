/*
 * Remembers prepared blob SELECTs under the caller's table and column names, each with SQLite's
 * re-prepare count from the moment it was kept, so a later comparison of counts reveals a schema
 * change.
 */
#include "connection/SqliteBlobReads.h"

namespace CorvaneSpace {

namespace {

int reprepareCount(sqlite3_stmt* stmt) { return sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0); }

}  // namespace

SqliteBlobReads::Entry* SqliteBlobReads::find(const std::string& table, const std::string& column) {
    auto found = entries_.find(std::make_pair(table, column));
    return found == entries_.end() ? nullptr : &found->second;
}

SqliteBlobReads::Entry& SqliteBlobReads::keep(const std::string& table, const std::string& column,
                                              sqlite_support::StmtPtr stmt) {
    // The size is tested before the key, so with 64 entries even a key already held empties the
    // map; pointers from find do not survive this.
    if (entries_.size() >= MaxEntries) {
        entries_.clear();
    }
    Entry& entry = entries_[std::make_pair(table, column)];
    entry.reprepares = reprepareCount(stmt.get());
    entry.stmt = std::move(stmt);
    return entry;
}

bool SqliteBlobReads::schemaChanged(const Entry& entry) { return reprepareCount(entry.stmt.get()) != entry.reprepares; }

}  // namespace CorvaneSpace
