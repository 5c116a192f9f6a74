#include "runner/ParallelRun.h"

#include "image/PendingFiles.h"
#include "runner/Reports.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace runner {

namespace {

namespace fs = std::filesystem;

// SIGINT and SIGTERM wait while a child is started or reaped, so that an interruption always
// knows every child that may be writing.
class InterruptionsHeld {
public:
    InterruptionsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~InterruptionsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    // A forked child is interrupted as any run is, removing its own pending files.
    void releaseInChild() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

private:
    sigset_t before_;
};

struct Child {
    size_t index;
    int pid;
    int output;  // the read end of its standard output
    int slot;    // among the processes an interruption stops
    std::string record;
};

// The record of a scenario whose process did not give one.
ScenarioRecord failedRecord(const ChildScenario& scenario, const std::string& problem) {
    ScenarioReport report;
    report.file = scenario.file;
    report.name = fs::path(scenario.file).stem().string();
    report.failures.push_back(scenario.file + ":1: " + problem);
    return recordOf(report, scenario.options.outputFolder);
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) return "it ended with signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "it ended with exit status " + std::to_string(WEXITSTATUS(status));
}

// The child's side: plays the scenario and writes its record to the pipe, then ends without
// running the parent's exit handlers or flushing its buffers.
[[noreturn]] void playInChild(const ChildScenario& scenario, int output) {
    int status = 1;
    try {
        const ScenarioReport report = runScenarioFile(scenario.file, scenario.options);
        const std::string json =
            runRecordJson({recordOf(report, scenario.options.outputFolder)});
        size_t sent = 0;
        while (sent < json.size()) {
            const ssize_t wrote = write(output, json.data() + sent, json.size() - sent);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;
            sent += static_cast<size_t>(wrote);
        }
        if (sent == json.size()) status = 0;
    } catch (...) {
    }
    _exit(status);
}

// A child ends as an interrupted run does (SIGTERM, removing its pending files) when its parent
// ends, even by kill -9, rather than playing on for nobody. The check after catches a parent that
// ended before the request took effect.
void endWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
}

// Starts the child that plays one scenario; "" or why it could not be started.
std::string start(const ChildScenario& scenario, size_t index, std::vector<Child>& children) {
    int ends[2];
    if (pipe(ends) != 0) return std::string("cannot start its process: ") + std::strerror(errno);
    InterruptionsHeld held;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        endWithParent(parent);
        // The run that started it decides when to give up on it: every interruption only asks.
        finishWorkOnInterrupt(false);
        held.releaseInChild();
        playInChild(scenario, ends[1]);
    }
    const int error = errno;
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return std::string("cannot start its process: ") + std::strerror(error);
    }
    children.push_back({index, pid, ends[0], rememberChildProcess(pid), {}});
    return "";
}

// Its output has ended: reaps it and reads its record.
ScenarioRecord finish(const ChildScenario& scenario, Child& child) {
    close(child.output);
    int status = 0;
    {
        InterruptionsHeld held;
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        forgetChildProcess(child.slot);
    }
    const ReadRunRecord read = parseRunRecord(child.record);
    if (!read.problem.empty() || read.records.size() != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return failedRecord(scenario, "the process playing it gave no outcome: " + howItEnded(status));
    }
    return read.records.front();
}

}  // namespace

void playInChildren(const std::vector<ChildScenario>& scenarios, unsigned jobs,
                    const std::function<void(size_t, ScenarioRecord)>& done, const std::function<bool()>& keepStarting) {
    jobs = std::clamp<unsigned>(jobs, 1, maxChildProcesses);
    std::fflush(nullptr);  // what the run printed is printed once, not again by every child
    std::vector<Child> children;
    size_t next = 0;
    // Once interrupted, or once --max-failures is reached, no further child starts; those running
    // end their scenario (early, when interrupted) and report it.
    const auto more = [&] { return next < scenarios.size() && interruptionAsked() == 0 && keepStarting(); };
    while (more() || !children.empty()) {
        for (; children.size() < jobs && more(); ++next) {
            if (const std::string problem = start(scenarios[next], next, children); !problem.empty())
                done(next, failedRecord(scenarios[next], problem));
        }
        std::vector<pollfd> outputs;
        for (const Child& child : children) outputs.push_back({child.output, POLLIN, 0});
        if (outputs.empty() || poll(outputs.data(), outputs.size(), -1) < 0) continue;
        for (size_t i = outputs.size(); i-- > 0;) {
            if (outputs[i].revents == 0) continue;
            Child& child = children[i];
            char buffer[65536];
            const ssize_t got = read(child.output, buffer, sizeof buffer);
            if (got > 0) {
                child.record.append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                done(child.index, finish(scenarios[child.index], child));
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

}  // namespace runner
