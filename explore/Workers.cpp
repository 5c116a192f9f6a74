#include "explore/Workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace explore {

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}

}  // namespace

std::vector<std::string> inWorkers(size_t jobs, size_t count,
                                   const std::function<std::string(size_t begin, size_t end)>& work) {
    jobs = std::max<size_t>(1, std::min(jobs, count));
    if (jobs == 1) return {work(0, count)};
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::string bytes;
    };
    std::vector<Child> children(jobs);
    for (size_t k = 0; k < jobs; ++k) {
        const size_t begin = count * k / jobs, end = count * (k + 1) / jobs;
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe for --jobs");
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("cannot start a process for --jobs");
        if (pid == 0) {
            ::close(pipeEnds[0]);
            const bool handed = writeAll(pipeEnds[1], work(begin, end));
            ::_exit(handed ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        children[k] = {pid, pipeEnds[0], {}};
    }
    // Read every pipe as it fills, so that no child waits on a full one.
    size_t open = jobs;
    while (open > 0) {
        std::vector<pollfd> watched;
        for (const Child& child : children)
            if (child.fd >= 0) watched.push_back({child.fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& ready : watched) {
            if (!(ready.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& child = *std::find_if(children.begin(), children.end(), [&](const Child& c) { return c.fd == ready.fd; });
            char buffer[1 << 16];
            const ssize_t got = ::read(child.fd, buffer, sizeof buffer);
            if (got > 0) {
                child.bytes.append(buffer, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(child.fd);
                child.fd = -1;
                --open;
            }
        }
    }
    bool allHanded = open == 0;
    std::vector<std::string> shares;
    for (Child& child : children) {
        if (child.fd >= 0) ::close(child.fd);
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        allHanded = allHanded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        shares.push_back(std::move(child.bytes));
    }
    if (!allHanded) throw std::runtime_error("a process of --jobs ended before it handed its share back");
    return shares;
}

}  // namespace explore
