#include "service/internal/IntCells.h"

#include "connection/ResultSetI.h"

#include <climits>
#include <cstdint>
#include <string>

namespace CorvaneSpace {

int IntCells::read(int column, const char* name) {
    const std::int64_t value = row_.getInt64(column);
    if (value >= INT_MIN && value <= INT_MAX) {
        return static_cast<int>(value);
    }
    if (result_.code == 0) {
        result_.code = 1;
        result_.msg = "存储的整数超出 int 范围：" + table_ + "." + name + " = " + std::to_string(value);
    }
    return 0;
}

ResultMsg readIntCell(const ResultSetI& row, int column, const std::string& table, const char* name, int& target) {
    IntCells ints(row, table);
    int value = ints.read(column, name);
    return ints.keepIfWhole(value, target);
}

}  // namespace CorvaneSpace
