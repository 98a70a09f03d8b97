#ifndef SERVICE_INTERNAL_TABLEDEFINITIONROW_H
#define SERVICE_INTERNAL_TABLEDEFINITIONROW_H

#include "CVNCommonTools/ResultMsg.h"
#include "service/records/MetaDataRecords.h"

namespace CorvaneSpace {

class ResultSetI;

// Reads a table definition that a query selected as its first eleven
// columns: ID, Name, Version, Description, T_M_EntityModelID, isDeleted,
// addVersion, delVersion, DisplayName, innerName, countType (the field
// order of MTable). A row with an integer beyond the range of int leaves the
// record as it was and fails (code 1, naming the column and the value).
ResultMsg readTableDefinition(const ResultSetI& row, MTable& table);

// The same for a query that leaves T_M_EntityModelID out (ten columns); the
// record keeps what it holds there.
ResultMsg readTableDefinitionWithoutOwner(const ResultSetI& row, MTable& table);

}  // namespace CorvaneSpace

#endif
