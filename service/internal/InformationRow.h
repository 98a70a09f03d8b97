#ifndef SERVICE_INTERNAL_INFORMATIONROW_H
#define SERVICE_INTERNAL_INFORMATIONROW_H

#include "service/records/InstanceRecords.h"

namespace CorvaneSpace {

// The table of an instance database that holds its information row.
inline constexpr char kInformationTable[] = "T_I_EntityModelInstanceInfo";

// The information row as the creation of a database and the rewrite of the
// row write it: name, version, checkCode, type, description, location,
// isEncrypted, MProjectGUID, M_CVQVersion. The check code is always the
// fixed text "待确定加密方案", whatever info.checkCode holds.
ITableData informationRow(const IEntityModel& info);

}  // namespace CorvaneSpace

#endif
