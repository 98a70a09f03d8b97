#ifndef SERVICE_INTERNAL_SESSIONCOMMIT_H
#define SERVICE_INTERNAL_SESSIONCOMMIT_H

#include "CVNCommonTools/ResultMsg.h"

#include <string>

namespace CorvaneSpace {

class CVNSession;

// Commits what a writer has just appended to the session's buffer, given
// the writer's answer. When the writer refused (code not 0) that answer is
// returned and nothing is committed: a commit would report whatever else
// was pending as this write.
ResultMsg commitUnlessRefused(CVNSession& session, const ResultMsg& rendered);

// The ID a commit reports for the row-ID query that ended its batch: the
// last value of its message (values selected by statements that were
// pending before come first), read as StringHelper::string2int reads it; 0
// when the message holds none. An ID beyond the range of int fits no int
// field, and any other number would name another row: then the answer is
// code 1 with a message naming the ID, and id is left as it was. Otherwise
// the answer is code 0 with an empty message.
ResultMsg newRowIdOf(const std::string& commitMessage, int& id);

}  // namespace CorvaneSpace

#endif
