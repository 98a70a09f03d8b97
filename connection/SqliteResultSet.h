#ifndef CONNECTION_SQLITERESULTSET_H
#define CONNECTION_SQLITERESULTSET_H

#include "connection/ResultSetI.h"
#include "connection/SqliteSupport.h"

namespace CorvaneSpace {

// The rows of one prepared statement. The statement has already been stepped
// once by the query that made the result set, so that a failing query fails
// there and not silently at the first next().
class SqliteResultSet final : public ResultSetI {
public:
    // firstRowReady: the first step gave a row, which the first next() shows.
    SqliteResultSet(sqlite_support::StmtPtr stmt, bool firstRowReady);
    ~SqliteResultSet() override;

    int getInt(int column) const override;
    std::string getString(int column) const override;
    double getDouble(int column) const override;
    bool next() override;
    ResultMsg status() const override;
    std::int64_t getInt64(int column) const override;

private:
    // The 0-based index of a readable cell of the current row, or -1.
    int cellIndex(int column) const;

    sqlite_support::StmtPtr stmt_;
    bool firstRowReady_;
    bool onRow_ = false;
    // Latched once next() returned false: stepping a finished statement
    // again would run the query anew.
    bool finished_ = false;
    // The failure of the step that ended the rows; code 0 when they ended
    // normally or have not ended yet.
    ResultMsg status_;
};

}  // namespace CorvaneSpace

#endif
