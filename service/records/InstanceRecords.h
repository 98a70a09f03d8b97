#ifndef SERVICE_RECORDS_INSTANCERECORDS_H
#define SERVICE_RECORDS_INSTANCERECORDS_H

#include <string>

namespace CorvaneSpace {

// The information row of an instance database (T_I_EntityModelInstanceInfo),
// also the description of a database to be created.
struct IEntityModel {
    std::string name = "new entity model";
    int version = 0;
    std::string type;
    std::string description;
    int isEncrypted = 0;
    std::string location;  // path of the instance database file
    std::string checkCode;
    std::string MProjectGUID;
    std::string M_CVQVersion;
};

// One term of a condition list: the four texts are written back to back, the
// caller supplying blanks and quotes; the last connector is empty.
struct IQueryCondition {
    std::string column;
    std::string compareOp;
    std::string value;
    std::string connector;
};

// One row of one table, for inserts, updates and query results. Entries
// 0 to columnCount - 1 of the three arrays describe one column each; a
// columnCount of -1 or 0 describes a row without columns.
struct ITableData {
    static constexpr int MaxColumns = 80;

    std::string tableName;
    std::string columnNames[MaxColumns];
    int columnTypes[MaxColumns] = {};  // column type codes
    std::string columnValues[MaxColumns];
    int columnCount = -1;
};

// The ordering of a row query: " order by " + column + " " + direction.
struct IOrderClause {
    std::string direction;
    std::string column;
};

}  // namespace CorvaneSpace

#endif
