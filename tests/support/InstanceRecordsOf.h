#ifndef TESTS_SUPPORT_INSTANCERECORDSOF_H
#define TESTS_SUPPORT_INSTANCERECORDSOF_H

#include "service/records/InstanceRecords.h"
#include "service/records/MetaDataRecords.h"

#include <string>

namespace cvntest {

// One condition of a row query or write; connector joins it to the next one.
CorvaneSpace::IQueryCondition condition(const std::string& column, const std::string& op, const std::string& value,
                                        const std::string& connector = "");

// A column of an instance table as the instance data manager takes it: by
// its inner name and kind, the other fields at their defaults unless given.
CorvaneSpace::MNormalColumn columnOf(const std::string& innerName, int dataType, int maxLength = 256, int precision = 3,
                                     const std::string& name = "");

}  // namespace cvntest

#endif
