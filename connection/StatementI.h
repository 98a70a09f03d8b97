#ifndef CONNECTION_STATEMENTI_H
#define CONNECTION_STATEMENTI_H

#include "CVNCommonTools/ResultMsg.h"
#include "connection/MarlixExport.h"

#include <string>

namespace CorvaneSpace {

class ResultSetI;

// A statement of one connection: a query text and the blob calls. It belongs
// to its connection: give it back with ConnectionI::releaseStatement.
//
// Codes are SQLite's primary result codes (0 success); messages are SQLite's
// own or, for input this library refuses before SQLite sees it, its own.
class MARLIX_EXPORT StatementI {
public:
    StatementI(const StatementI&) = delete;
    StatementI& operator=(const StatementI&) = delete;

    // Sets the text that executeQuery runs.
    virtual void setSql(std::string sql) = 0;

    // Runs the text set by setSql, which must hold exactly one statement (a
    // tail of blanks, comments or ";" is allowed, another statement is
    // refused with code 1). On success: code 0, empty msg, and resultSet
    // receives a result set, also when there are no rows. On failure: the
    // code, a message, and resultSet null. An empty or blank text gives
    // code 0 and a null result set. A text holding a zero byte is refused
    // (code 21). Result sets handed out earlier stay valid.
    virtual ResultMsg executeQuery(ResultSetI*& resultSet) = 0;

    // Frees a result set of this statement and sets the pointer to null.
    // Null is accepted; a pointer this statement did not hand out is left
    // as it is.
    virtual void releaseResultSet(ResultSetI*& resultSet) = 0;

    // Stores count doubles (IEEE-754, host byte order, no header) as the
    // blob value of column in the row of table whose rowid (the ID key of
    // the library's tables) is rowId. Table and column must exist in the
    // main database (letter case aside). Returns 0 on success, else a
    // non-zero code: 1 unknown table or column, 12 no such row, 21 a
    // negative count or a null array with a positive count; other SQLite
    // codes pass through. count 0 stores an empty blob.
    virtual int updateIBlobTableData(std::string table, std::string column, const double* data,
                                     int count, int rowId) = 0;

    // Reads the value that updateIBlobTableData stores. On success: code 0,
    // empty msg, data receives a new array made with new[] that the caller
    // frees with delete[] (null when count is 0), count the number of
    // values; an empty blob or a NULL cell gives count 0. On failure data
    // and count are left as they were and nothing is allocated: 1 unknown
    // table or column, 12 no such row, 20 a stored value that is not a
    // blob or whose length is not a multiple of 8.
    virtual ResultMsg getIBlobTableData(std::string table, std::string column, int rowId,
                                        double*& data, int& count) = 0;

protected:
    StatementI() = default;
    virtual ~StatementI();
};

}  // namespace CorvaneSpace

#endif
