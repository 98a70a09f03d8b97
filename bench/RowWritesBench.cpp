// Bulk inserts side by side: the library's way (addITableData for every row,
// then one commit) and SQLite's own way of running the same batch text
// (sqlite3_exec inside BEGIN/COMMIT), each on a fresh database file of the
// same kind. Both run in one process, so the ratio between them is read from
// one run; the table printed at the end gives it per batch size.
#include "support/InsertBatch.h"
#include "support/SideBySide.h"

namespace {

// Size by size, the library next to the raw way.
const bool registered = [] {
    for (int rows : {10000, 100000, 300000}) {
        cvnbench::sideBySide("InsertRows", "Library", cvnbench::insertRowsLibrary)->Arg(rows);
        cvnbench::sideBySide("InsertRows", "Raw", cvnbench::insertRowsRaw)->Arg(rows);
    }
    return true;
}();

}  // namespace
