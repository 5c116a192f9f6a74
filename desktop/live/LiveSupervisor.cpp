#include "desktop/live/LiveSupervisor.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int superviseLiveWindows(const std::function<int()>& firstWindow) {
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("varnel-simulator: --watch cannot adopt its windows");
        return 1;
    }
    const pid_t first = fork();
    if (first < 0) {
        std::perror("varnel-simulator: --watch cannot start its window");
        return 1;
    }
    if (first == 0) std::exit(firstWindow());
    int last = 0;
    for (;;) {
        int status = 0;
        if (waitpid(-1, &status, 0) < 0) {
            if (errno == EINTR) continue;
            return last;  // no window left
        }
        last = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}
