/*
 * Helpers around a session commit: one decides whether to run it, the other reads the new row's ID
 * out of its message.
 */
#include "service/internal/SessionCommit.h"

#include "CVNCommonTools/StringHelper.h"
#include "service/CVNSession.h"

#include <vector>

namespace CorvaneSpace {

ResultMsg commitUnlessRefused(CVNSession& session, const ResultMsg& rendered) {
    if (rendered.code != 0) {
        return rendered;
    }
    return session.commit();
}

int newRowIdOf(const std::string& commitMessage) {
    const std::vector<std::string> values = StringHelper::splitString(commitMessage, ";");
    // For example, "7;12" splits into "7" and "12", and the result is 12.
    return values.empty() ? 0 : StringHelper::string2int(values.back());
}

}  // namespace CorvaneSpace
