#ifndef SERVICE_INTERNAL_SQLTEXT_H
#define SERVICE_INTERNAL_SQLTEXT_H

#include "service/records/InstanceRecords.h"

#include <list>
#include <string>

namespace CorvaneSpace {
namespace sqltext {

// Pieces of SQL text that several statements of the managers share.

// A caller's name (GBK) as the library stores texts (UTF-8), with its
// quotes doubled, ready to stand between single quotes.
std::string storedNameBody(const std::string& name);

// "  where " and the four texts of every condition back to back; nothing
// for no conditions.
std::string whereClause(const std::list<IQueryCondition>& conditions);

}  // namespace sqltext
}  // namespace CorvaneSpace

#endif
