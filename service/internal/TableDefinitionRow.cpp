#include "service/internal/TableDefinitionRow.h"

#include "connection/ResultSetI.h"
#include "service/internal/IntCells.h"

namespace CorvaneSpace {
namespace {

ResultMsg readDefinition(const ResultSetI& row, MTable& table, bool withOwner) {
    MTable read = table;
    IntCells ints(row, "T_M_EntityTable");
    read.ID = ints.read(1, "ID");
    read.Name = row.getString(2);
    read.Version = ints.read(3, "Version");
    read.Description = row.getString(4);
    int next = 5;
    if (withOwner) {
        read.T_M_EntityModelID = ints.read(next++, "T_M_EntityModelID");
    }
    read.isDeleted = ints.read(next++, "isDeleted");
    read.addVersion = ints.read(next++, "addVersion");
    read.delVersion = ints.read(next++, "delVersion");
    read.DisplayName = row.getString(next++);
    read.innerName = row.getString(next++);
    read.countType = ints.read(next, "countType");
    return ints.keepIfWhole(read, table);
}

}  // namespace

ResultMsg readTableDefinition(const ResultSetI& row, MTable& table) { return readDefinition(row, table, true); }

ResultMsg readTableDefinitionWithoutOwner(const ResultSetI& row, MTable& table) {
    return readDefinition(row, table, false);
}

}  // namespace CorvaneSpace
