/*
 * Builds damaged SQLite files for tests: it reads a whole database, takes the page size from its
 * header and zeroes a range of pages in a copy.
 */
#include "support/DamagedFile.h"

#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cvntest {
namespace {

// The page size stored at bytes 16 and 17 of the header (1 stands for
// 65536); 0 when the bytes are no database header.
std::size_t pageSizeOf(const std::string& bytes) {
    static const std::string kMagic("SQLite format 3\0", 16);
    if (bytes.size() < 100 || bytes.compare(0, kMagic.size(), kMagic) != 0) {
        return 0;
    }
    // The high byte comes first: 0x10 0x00 gives 4096. 65536 does not fit in two bytes.
    const std::size_t size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    return size == 1 ? 65536 : size;
}

}  // namespace

std::string withNumbersUpTo(int count) {
    // The row 1 is produced unconditionally, so a count below 1 still gives one row.
    return "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(count) + ") ";
}

int pageCountOf(const std::string& path) {
    const std::string bytes = readWholeFile(path);
    const std::size_t pageSize = pageSizeOf(bytes);
    return pageSize == 0 ? 0 : static_cast<int>(bytes.size() / pageSize);
}

bool writeDamagedCopy(const std::string& source, const std::string& copy, int keptPages, int zeroedPages) {
    std::string bytes = readWholeFile(source);
    const std::size_t pageSize = pageSizeOf(bytes);
    const std::size_t from = pageSize * static_cast<std::size_t>(keptPages);
    // min() keeps the unsigned subtraction from wrapping when keptPages lies beyond the end;
    // length is then 0 and refused below. With 4096-byte pages and 3 kept, zeroing starts at byte
    // 12288.
    const std::size_t length =
        zeroedPages < 0 ? bytes.size() - std::min(from, bytes.size()) : pageSize * static_cast<std::size_t>(zeroedPages);
    if (pageSize == 0 || keptPages < 1 || length == 0 || from + length > bytes.size()) {
        ADD_FAILURE() << source << " has no pages " << keptPages + 1 << " to " << keptPages + zeroedPages;
        return false;
    }
    bytes.replace(from, length, length, '\0');
    if (!writeWholeFile(copy, bytes)) {
        ADD_FAILURE() << "cannot write " << copy;
        return false;
    }
    return true;
}

}  // namespace cvntest
