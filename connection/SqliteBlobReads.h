#ifndef CONNECTION_SQLITEBLOBREADS_H
#define CONNECTION_SQLITEBLOBREADS_H

#include "connection/SqliteSupport.h"

#include <map>
#include <string>
#include <utility>

namespace CorvaneSpace {

// The prepared SELECTs of the blob reads of one connection, one per table and
// column as the caller named them, so that a read after the first needs
// neither the schema lookups nor a prepare.
//
// Invariant: an entry is a statement prepared for names that the schema
// lookups resolved, together with SQLite's count of its re-preparations at
// that time. A count that moved means the schema changed since the lookup;
// the owner then clears every entry and looks the names up again.
class SqliteBlobReads {
public:
    struct Entry {
        sqlite_support::StmtPtr stmt;
        int reprepares = 0;
    };

    SqliteBlobReads() = default;
    SqliteBlobReads(const SqliteBlobReads&) = delete;
    SqliteBlobReads& operator=(const SqliteBlobReads&) = delete;

    // The entry for table and column, or null.
    Entry* find(const std::string& table, const std::string& column);

    // Keeps stmt for table and column and returns its entry. The number of
    // entries stays bounded: a full cache is emptied first.
    Entry& keep(const std::string& table, const std::string& column, sqlite_support::StmtPtr stmt);

    // True when SQLite re-prepared the entry's statement since it was kept.
    static bool schemaChanged(const Entry& entry);

    // Finalises every statement; the connection calls it before it closes.
    void clear() { entries_.clear(); }

    static constexpr std::size_t MaxEntries = 64;

private:
    std::map<std::pair<std::string, std::string>, Entry> entries_;
};

}  // namespace CorvaneSpace

#endif
