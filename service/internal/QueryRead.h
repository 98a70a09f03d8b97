#ifndef SERVICE_INTERNAL_QUERYREAD_H
#define SERVICE_INTERNAL_QUERYREAD_H

#include "CVNCommonTools/ResultMsg.h"

#include <functional>
#include <list>
#include <string>
#include <utility>

namespace CorvaneSpace {

class CVNSession;
class ResultSetI;

namespace queryread {

// The reads of the managers: sql, one query, runs at once on a statement of
// its own on the session's connection (outside the session's buffer, so it
// sees committed rows only), and its rows go to onRow in order. Result set
// and statement are given back on every path.
//
// "No statement" means the session has no connection or the connection
// handed out none; then nothing runs and onRow is never called.
//
// A query that fails while its rows are read (a damaged page, an I/O error)
// fails the read: result is then that failure, SQLite's code and message,
// and the rows handed to onRow before it stay where onRow put them.

// Hands the rows of a result set to onRow for as long as it returns true.
// When the rows end on a failure, result becomes that failure; otherwise
// result is left as it was. Every reader that walks a result set walks it
// here.
void walkRows(ResultSetI& rows, ResultMsg& result, const std::function<bool(const ResultSetI&)>& onRow);

// The same for readers that map each row into a record and may find a row
// they cannot take (a stored integer beyond the range of an int field):
// onRow answers each row, and an answer with a code other than 0 stops the
// walk and becomes result, as a failure of the rows would.
void walkRecords(ResultSetI& rows, ResultMsg& result, const std::function<ResultMsg(const ResultSetI&)>& onRow);

// Hands rows to onRow for as long as it returns true. With no statement it
// returns false and leaves result as it was; otherwise result is the
// query's and it returns true.
bool readRowsWhile(CVNSession& session, const std::string& sql, ResultMsg& result,
                   const std::function<bool(const ResultSetI&)>& onRow);

// Hands every row to onRow; returns and sets result as readRowsWhile.
bool readRows(CVNSession& session, const std::string& sql, ResultMsg& result,
              const std::function<void(const ResultSetI&)>& onRow);

// Hands every row to onRow and returns the query's result, or code 0 with
// an empty message when there was no statement.
ResultMsg readRows(CVNSession& session, const std::string& sql, const std::function<void(const ResultSetI&)>& onRow);

// Hands rows to onRow until one is answered with a failure (walkRecords);
// returns and sets result as readRowsWhile.
bool readRecords(CVNSession& session, const std::string& sql, ResultMsg& result,
                 const std::function<ResultMsg(const ResultSetI&)>& onRow);

// The same, returning the read's result (code 0 with an empty message when
// there was no statement).
ResultMsg readRecords(CVNSession& session, const std::string& sql,
                      const std::function<ResultMsg(const ResultSetI&)>& onRow);

// An onRow for readRecords that appends one record per row to records,
// filled by fill(row, record), which answers as onRow does; a record whose
// row failed is not appended.
template <typename Record, typename Fill>
std::function<ResultMsg(const ResultSetI&)> appendingTo(std::list<Record>& records, Fill fill) {
    return [&records, fill](const ResultSetI& row) {
        Record record{};
        ResultMsg read = fill(row, record);
        if (read.code == 0) {
            records.push_back(std::move(record));
        }
        return read;
    };
}

}  // namespace queryread
}  // namespace CorvaneSpace

#endif
