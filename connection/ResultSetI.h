#ifndef CONNECTION_RESULTSETI_H
#define CONNECTION_RESULTSETI_H

#include "CVNCommonTools/ResultMsg.h"
#include "connection/MarlixExport.h"

#include <cstdint>
#include <string>

namespace CorvaneSpace {

// The rows of one query, read forwards. It belongs to the statement that
// handed it out: give it back with StatementI::releaseResultSet (or release
// the statement, its connection or its provider, which frees it too).
//
// Columns are counted from 1 in the order of the select list. A getter reads
// the current row; with no current row (before the first next(), after the
// last), for a column number out of range or for a NULL cell it returns 0,
// 0.0 or the empty text.
class MARLIX_EXPORT ResultSetI {
public:
    ResultSetI(const ResultSetI&) = delete;
    ResultSetI& operator=(const ResultSetI&) = delete;

    // The cell as an integer; a value beyond the range of int is clamped.
    virtual int getInt(int column) const = 0;
    // The cell's bytes as stored (text is UTF-8 when the writer stored it so).
    virtual std::string getString(int column) const = 0;
    virtual double getDouble(int column) const = 0;
    // Moves to the next row, the first one included. Once it has returned
    // false (end of the rows, or a failure while reading them) it keeps
    // returning false and never runs the query again.
    virtual bool next() = 0;
    // How reading the rows has gone so far: code 0 and an empty message
    // while rows come and once they have ended; after next() returned false
    // because a row could not be read (a damaged file, an I/O error, a value
    // that failed to compute), SQLite's primary code and its message for
    // that failure. A caller that walked the rows to their end tells the
    // end of the rows from a failure by this code.
    virtual ResultMsg status() const = 0;

protected:
    ResultSetI() = default;
    virtual ~ResultSetI();

public:
    // The cell as a 64-bit integer, the whole range SQLite stores. Declared
    // after every other virtual member, so that their slots stay where
    // programs built before it expect them.
    virtual std::int64_t getInt64(int column) const = 0;
};

}  // namespace CorvaneSpace

#endif
