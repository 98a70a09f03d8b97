#ifndef TESTS_SUPPORT_CHILDPROCESS_H
#define TESTS_SUPPORT_CHILDPROCESS_H

#include <functional>

namespace cvntest {

// Runs body in a child process, so that whatever it changes (limits, the
// user, the root folder) stays there, and returns its result, which must lie
// in -128..127; -1000 when the child did not end normally. Standard output
// is flushed on both sides, so a capture of the parent sees what the child
// printed.
int inChildProcess(const std::function<int()>& body);

}  // namespace cvntest

#endif
