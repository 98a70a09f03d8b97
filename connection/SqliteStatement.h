#ifndef CONNECTION_SQLITESTATEMENT_H
#define CONNECTION_SQLITESTATEMENT_H

#include "connection/SqliteBlobReads.h"
#include "connection/SqliteResultSet.h"
#include "connection/StatementI.h"

#include <memory>
#include <vector>

namespace CorvaneSpace {

// A statement of one connection. It owns the result sets it handed out;
// each one owns its own prepared statement, so several may be open at once.
// Its blob reads go through the statements that the connection keeps.
class SqliteStatement final : public StatementI {
public:
    SqliteStatement(sqlite3* db, SqliteBlobReads& blobReads);
    ~SqliteStatement() override;

    void setSql(std::string sql) override;
    ResultMsg executeQuery(ResultSetI*& resultSet) override;
    void releaseResultSet(ResultSetI*& resultSet) override;
    int updateIBlobTableData(std::string table, std::string column, const double* data, int count,
                             int rowId) override;
    ResultMsg getIBlobTableData(std::string table, std::string column, int rowId, double*& data,
                                int& count) override;

private:
    // Finds table in the main database and column in it, letter case aside,
    // and gives back both names quoted as identifiers in their stored form.
    ResultMsg resolveBlobColumn(const std::string& table, const std::string& column,
                                std::string& quotedTable, std::string& quotedColumn) const;
    bool readKeptBlob(const std::string& table, const std::string& column, int rowId, double*& data,
                      int& count, ResultMsg& result);
    // The result of a blob read whose step gave rc: on a row, its value
    // copied into a new array.
    ResultMsg blobOfRow(sqlite3_stmt* stmt, int rc, const std::string& table, int rowId, double*& data,
                        int& count);

    sqlite3* db_;  // owned by the connection, which outlives this statement
    SqliteBlobReads& blobReads_;  // the connection's
    std::string sql_;
    std::vector<std::unique_ptr<SqliteResultSet>> resultSets_;
};

}  // namespace CorvaneSpace

#endif
