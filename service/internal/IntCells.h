#ifndef SERVICE_INTERNAL_INTCELLS_H
#define SERVICE_INTERNAL_INTCELLS_H

#include "CVNCommonTools/ResultMsg.h"

#include <string>
#include <utility>

namespace CorvaneSpace {

class ResultSetI;

// Reads the integer cells of one stored row into the int fields of a record.
// SQLite stores integers in 64 bits and a field holds 32: a value beyond the
// range of int would reach the record as another number (an ID would name
// another row), so such a cell is no value but the failure of the row. The
// first one is kept, naming the table, the column and the stored value; it
// reads as 0, and the record it went into must not reach the caller.
class IntCells {
public:
    // table names the stored table in the failure message.
    IntCells(const ResultSetI& row, std::string table) : row_(row), table_(std::move(table)) {}

    // The cell of column (counted from 1, as the getters count); name is the
    // column's, for the message.
    int read(int column, const char* name);

    // Code 0 while every cell read fitted; otherwise code 1 and the message
    // of the first one that did not.
    const ResultMsg& result() const { return result_; }

    // Moves read into target when every cell read fitted, so that a row that
    // failed leaves target as it was. Returns result().
    template <typename Record>
    const ResultMsg& keepIfWhole(Record& read, Record& target) const {
        if (result_.code == 0) {
            target = std::move(read);
        }
        return result_;
    }

private:
    const ResultSetI& row_;
    std::string table_;
    ResultMsg result_;
};

// Reads one integer cell into target as IntCells does, leaving target as it
// was when the value does not fit.
ResultMsg readIntCell(const ResultSetI& row, int column, const std::string& table, const char* name, int& target);

}  // namespace CorvaneSpace

#endif
