#ifndef SERVICE_INTERNAL_TABLEDEFINITIONROW_H
#define SERVICE_INTERNAL_TABLEDEFINITIONROW_H

#include "service/records/MetaDataRecords.h"

namespace CorvaneSpace {

class ResultSetI;

// Reads a table definition that a query selected as its first eleven
// columns: ID, Name, Version, Description, T_M_EntityModelID, isDeleted,
// addVersion, delVersion, DisplayName, innerName, countType (the field
// order of MTable).
void readTableDefinition(const ResultSetI& row, MTable& table);

}  // namespace CorvaneSpace

#endif
