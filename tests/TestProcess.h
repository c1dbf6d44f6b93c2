#pragma once
// Tests that must watch a process die (a signal, a size limit, a kill) run the body in a child.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace pw {

// Runs body in a child process; its exit status, or 100 + the signal that ended it.
inline int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace pw
