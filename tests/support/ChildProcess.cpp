/*
 * Runs a function in a forked child and returns its int result through the exit status, while a
 * socket pair carries single bytes between the two processes. Each side holds one end in a
 * ProcessLink.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cvntest {

int inChildProcess(const std::function<int()>& body) {
    return StartedChild([&body](ProcessLink&) { return body(); }).wait();
}

ProcessLink::~ProcessLink() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

bool ProcessLink::send(char message) {
    ssize_t sent = 0;
    do {
        // A socket rather than a pipe: a side that has gone gives an error
        // here, not SIGPIPE.
        sent = ::send(socket_, &message, 1, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == 1;
}

char ProcessLink::receive() {
    char message = '\0';
    ssize_t got = 0;
    do {
        got = ::recv(socket_, &message, 1, 0);
    } while (got < 0 && errno == EINTR);
    // Zero also stands for a closed peer or an error, so it is no usable message.
    return got == 1 ? message : '\0';
}

StartedChild::StartedChild(const std::function<int(ProcessLink& parent)>& body) {
    int ends[2] = {-1, -1};
    const bool linked = ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0;
    // Output still buffered at the fork would be printed by both processes.
    std::cout.flush();
    std::fflush(stdout);
    pid_ = ::fork();
    if (pid_ == 0) {
        if (linked) {
            ::close(ends[0]);
        }
        ProcessLink parent(linked ? ends[1] : -1);
        const int result = body(parent);
        std::cout.flush();
        std::fflush(stdout);
        ::_exit(result + 128);
    }
    if (linked) {
        ::close(ends[1]);
    }
    link_ = std::make_unique<ProcessLink>(linked ? ends[0] : -1);
}

StartedChild::~StartedChild() {
    wait();
}

int StartedChild::wait() {
    if (waited_) {
        return result_;
    }
    waited_ = true;
    // Closed before waiting: a child blocked in receive() then gets zero instead of both sides
    // waiting forever.
    link_.reset();
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
        // A result of 3 leaves as 131 and comes back as 3; -128 to 127 fit the eight-bit status.
        result_ = WEXITSTATUS(status) - 128;
    }
    return result_;
}

}  // namespace cvntest
