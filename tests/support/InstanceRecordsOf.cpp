/*
 * Fills record structs field by field, so a field not assigned here keeps what the record's own
 * construction gives it.
 */
#include "support/InstanceRecordsOf.h"

namespace cvntest {

CorvaneSpace::IQueryCondition condition(const std::string& column, const std::string& op, const std::string& value,
                                        const std::string& connector) {
    CorvaneSpace::IQueryCondition c;
    c.column = column;
    c.compareOp = op;
    c.value = value;
    c.connector = connector;
    return c;
}

// The parameters do not follow the order of the fields: name, given last, goes to Name.
CorvaneSpace::MNormalColumn columnOf(const std::string& innerName, int dataType, int maxLength, int precision,
                                     const std::string& name) {
    CorvaneSpace::MNormalColumn c;
    c.Name = name;
    c.innerName = innerName;
    c.DataType = dataType;
    c.MaxLength = maxLength;
    c.NumPresision = precision;
    return c;
}

}  // namespace cvntest
