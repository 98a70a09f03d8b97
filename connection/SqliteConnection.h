#ifndef CONNECTION_SQLITECONNECTION_H
#define CONNECTION_SQLITECONNECTION_H

#include "connection/ConnectionI.h"
#include "connection/SqliteStatement.h"

#include <memory>
#include <vector>

namespace CorvaneSpace {

// One open SQLite database. It owns the statements it handed out and closes
// the database after freeing them.
class SqliteConnection final : public ConnectionI {
public:
    // Opens nativePath (creating a missing file), sets the busy timeout and
    // reads the schema, so a file that is not a database fails here. Returns
    // 0 and the connection, or SQLite's code and no connection.
    static int open(const std::string& nativePath, std::unique_ptr<SqliteConnection>& connection);

    ~SqliteConnection() override;

    int createStatement(StatementI*& statement) override;
    void releaseStatement(StatementI* statement) override;
    ResultMsg beginTransaction() override;
    ResultMsg commit() override;
    ResultMsg rollback() override;
    ResultMsg execute(const std::string& sql) override;
    ResultMsg beginImmediateTransaction() override;

    // How long a statement waits for a lock held by another connection.
    static constexpr int BusyTimeoutMs = 5000;

private:
    explicit SqliteConnection(sqlite3* db);

    // Runs one statement of this library's own.
    ResultMsg run(const std::string& sql);
    // Opens a scope whose outermost level runs outermostBegin.
    ResultMsg beginScope(const char* outermostBegin);
    // True while SQLite holds an open transaction on the database.
    bool inTransaction() const;
    std::string savepointName(int level) const;

    sqlite3* db_;
    // Open transaction scopes: 0 none; 1 the outermost (BEGIN); each level
    // above it is the savepoint savepointName(level).
    int depth_ = 0;
    std::vector<std::unique_ptr<SqliteStatement>> statements_;
    // Shared by all statements of this connection, so that a blob read looks
    // its names up and prepares its SELECT once per connection.
    SqliteBlobReads blobReads_;
};

}  // namespace CorvaneSpace

#endif
