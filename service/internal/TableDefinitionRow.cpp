/*
 * Copies a result row into an MTable by column position, counted from 1. Column names are not
 * looked at, so a query that changes its select order would fill the wrong fields.
 */
#include "service/internal/TableDefinitionRow.h"

#include "connection/ResultSetI.h"

namespace CorvaneSpace {

void readTableDefinition(const ResultSetI& row, MTable& table) {
    table.ID = row.getInt(1);
    table.Name = row.getString(2);
    table.Version = row.getInt(3);
    table.Description = row.getString(4);
    table.T_M_EntityModelID = row.getInt(5);
    table.isDeleted = row.getInt(6);
    table.addVersion = row.getInt(7);
    table.delVersion = row.getInt(8);
    table.DisplayName = row.getString(9);
    table.innerName = row.getString(10);
    table.countType = row.getInt(11);
}

}  // namespace CorvaneSpace
