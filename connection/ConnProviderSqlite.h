#ifndef CONNECTION_CONNPROVIDERSQLITE_H
#define CONNECTION_CONNPROVIDERSQLITE_H

#include "connection/MarlixExport.h"

#include <memory>
#include <string>

namespace CorvaneSpace {

class ConnectionI;

// Opens connections to one SQLite database file and owns them: deleting the
// provider closes every connection it made that was not given back, with
// their statements and result sets.
class MARLIX_EXPORT ConnProviderSqlite {
public:
    // The path may use "\" separators and the drive "C:" (the root); other
    // drive letters name no existing file.
    explicit ConnProviderSqlite(std::string path);
    ConnProviderSqlite(const ConnProviderSqlite&) = delete;
    ConnProviderSqlite& operator=(const ConnProviderSqlite&) = delete;
    virtual ~ConnProviderSqlite();

    // Opens the file, creating a missing one as an empty database, and checks
    // that it is a database. Returns 0 and a connection, or a non-zero SQLite
    // code (14 cannot open: empty path, missing folder, a folder; 26 not a
    // database) and a null connection.
    virtual int createConnection(ConnectionI*& connection);
    // Closes a connection of this provider and sets the pointer to null. A
    // pointer this provider did not hand out is left as it is.
    virtual void releaseConnection(ConnectionI*& connection);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace CorvaneSpace

#endif
