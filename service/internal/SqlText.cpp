/*
 * Produces SQL fragments as plain text: storedNameBody escapes what it is given, whereClause does
 * not.
 */
#include "service/internal/SqlText.h"

#include "CVNCommonTools/StringHelper.h"

namespace CorvaneSpace {
namespace sqltext {

std::string storedNameBody(const std::string& name) {
    std::string stored = StringHelper::GBKToUTF8(name);
    StringHelper::string_replace(stored, "'", "''");
    return stored;
}

std::string whereClause(const std::list<IQueryCondition>& conditions) {
    if (conditions.empty()) {
        return std::string();
    }
    std::string text = "  where ";
    for (const IQueryCondition& c : conditions) {
        // Nothing is put between the pieces: "ID", "=", "5" and " and " give "ID=5 and ", so
        // connectors must bring their own blanks.
        text += c.column + c.compareOp + c.value + c.connector;
    }
    return text;
}

}  // namespace sqltext
}  // namespace CorvaneSpace
