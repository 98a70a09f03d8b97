/*
 * Forks, runs a function in the child and carries its result back through the exit status.
 */
#include "support/ChildProcess.h"

#include <cstdio>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

namespace cvntest {

int inChildProcess(const std::function<int()>& body) {
    // Text still buffered at the fork would be printed twice.
    std::cout.flush();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int result = body();
        std::cout.flush();
        std::fflush(stdout);
        ::_exit(result + 128);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 128 : -1000;
}

}  // namespace cvntest
