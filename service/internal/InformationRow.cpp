/*
 * Turns an information record into the row a writer stores, adding columns in statement order
 * through TableRowBuilder.
 */
#include "service/internal/InformationRow.h"

#include "service/internal/TableRowBuilder.h"

namespace CorvaneSpace {

ITableData informationRow(const IEntityModel& info) {
    TableRowBuilder row(kInformationTable);
    row.text("name", info.name)
        .number("version", info.version)
        .text("checkCode", "待确定加密方案")
        .text("type", info.type)
        .text("description", info.description)
        .text("location", info.location)
        .number("isEncrypted", info.isEncrypted)
        .text("MProjectGUID", info.MProjectGUID)
        .text("M_CVQVersion", info.M_CVQVersion);
    // row() refers to a member of the local builder, so the function returns a copy by value.
    return row.row();
}

}  // namespace CorvaneSpace
