#ifndef SERVICE_INTERNAL_TABLEROWBUILDER_H
#define SERVICE_INTERNAL_TABLEROWBUILDER_H

#include "service/records/InstanceRecords.h"

#include <string>

namespace CorvaneSpace {

// Builds the row a writer hands to the row writer, column by column in the
// order the statement lists them:
//
//   TableRowBuilder row("T_M_Folder");
//   row.add("ID", 1, "NULL").text("Name", folder.Name).number("folderType", folder.folderType);
//   writer.addITableData(row.row(), 1);
class TableRowBuilder {
public:
    // A row of table without columns (columnCount 0).
    explicit TableRowBuilder(const std::string& table);

    TableRowBuilder& add(const std::string& column, int kind, const std::string& value);
    // Kind 1 with the decimal text of value.
    TableRowBuilder& number(const std::string& column, int value);
    // Kind 2.
    TableRowBuilder& text(const std::string& column, const std::string& value);

    const ITableData& row() const { return _row; }

private:
    ITableData _row;
};

// One term of a condition list; its four texts are written back to back.
IQueryCondition queryCondition(const std::string& column, const std::string& compareOp, const std::string& value,
                               const std::string& connector = "");
// The same with the decimal text of value.
IQueryCondition queryCondition(const std::string& column, const std::string& compareOp, int value,
                               const std::string& connector = "");

}  // namespace CorvaneSpace

#endif
