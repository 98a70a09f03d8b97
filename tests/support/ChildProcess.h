#ifndef TESTS_SUPPORT_CHILDPROCESS_H
#define TESTS_SUPPORT_CHILDPROCESS_H

#include <functional>
#include <memory>

namespace cvntest {

// Runs body in a child process, so that whatever it changes (limits, the
// user, the root folder) stays there, and returns its result, which must lie
// in -128..127; -1000 when the child did not end normally. Standard output
// is flushed on both sides, so a capture of the parent sees what the child
// printed.
int inChildProcess(const std::function<int()>& body);

// One end of a connection between a test and a child process it started:
// messages of one byte each way, so that the two take turns without any
// timing.
class ProcessLink {
public:
    explicit ProcessLink(int socket) : socket_(socket) {}
    ~ProcessLink();
    ProcessLink(const ProcessLink&) = delete;
    ProcessLink& operator=(const ProcessLink&) = delete;

    // False when the other side has gone.
    bool send(char message);
    // Waits for the next message; '\0' once the other side has gone.
    char receive();

private:
    int socket_;
};

// A child process that runs body while the test goes on; the two talk
// through the links they are given. The result is that of inChildProcess.
class StartedChild {
public:
    explicit StartedChild(const std::function<int(ProcessLink& parent)>& body);
    // Waits for the child unless wait() has.
    ~StartedChild();
    StartedChild(const StartedChild&) = delete;
    StartedChild& operator=(const StartedChild&) = delete;

    // The test's end of the link, until wait().
    ProcessLink& link() { return *link_; }
    // Closes the test's end (so that the child sees it gone) and waits for
    // the child's end; the second call returns what the first did.
    int wait();

private:
    int pid_ = -1;
    std::unique_ptr<ProcessLink> link_;
    bool waited_ = false;
    int result_ = -1000;
};

}  // namespace cvntest

#endif
