#include "image/PendingFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixed storage: the handler may neither allocate nor lock. A few writers at a time (the self-test
// writes on two threads), each with a file or two, fit in a few slots.
constexpr int slotCount = 8;
char pendingPaths[slotCount][PATH_MAX];
// A slot is free, taken by a writer that is still copying its path, or holds a complete path.
enum SlotState : int { freeSlot, takenSlot, listedSlot };
std::atomic<int> slotState[slotCount];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");

// Files being created right now, and whether an interruption has begun: the handler waits for the
// first to end and stops new ones, so a file created on another thread is never missed.
std::atomic<int> creating{0};
std::atomic<bool> interrupted{false};

// Child processes, 0 in a free slot, and the process they are children of: a forked child starts
// with a copy of the list and must leave its brothers alone.
std::atomic<int> childPids[maxChildProcesses];
std::atomic<int> childrenOf{0};

// The signal that asked a program that finishes its work to stop.
std::atomic<int> asked{0};
std::atomic<bool> secondEnds{true};

extern "C" void removeAndReraise(int signal) {
    interrupted.store(true);
    if (childrenOf.load() == getpid()) {
        for (std::atomic<int>& pid : childPids) {
            if (pid.load() > 0) kill(pid.load(), signal);
        }
        for (std::atomic<int>& pid : childPids) {
            if (pid.load() > 0) waitpid(pid.load(), nullptr, 0);
        }
    }
    while (creating.load() != 0) {
    }
    for (int slot = 0; slot < slotCount; ++slot) {
        if (slotState[slot].load() == listedSlot) unlink(pendingPaths[slot]);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void askToStop(int signal) {
    if (asked.exchange(signal) != 0) {
        if (secondEnds.load()) removeAndReraise(signal);
        return;
    }
    if (childrenOf.load() == getpid()) {
        for (std::atomic<int>& pid : childPids) {
            if (pid.load() > 0) kill(pid.load(), signal);
        }
    }
}

void handleInterruptions(void (*handler)(int)) {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int createPendingFile(char* pathTemplate, int* slot) {
    creating.fetch_add(1);
    if (interrupted.load()) {
        creating.fetch_sub(1);
        errno = EINTR;
        return -1;
    }
    const int fd = mkstemp(pathTemplate);
    const int createError = errno;
    if (fd >= 0) *slot = rememberPendingFile(pathTemplate);
    creating.fetch_sub(1);
    errno = createError;
    return fd;
}

int rememberPendingFile(const char* path) {
    if (std::strlen(path) >= PATH_MAX) return -1;
    for (int slot = 0; slot < slotCount; ++slot) {
        int expected = freeSlot;
        if (!slotState[slot].compare_exchange_strong(expected, takenSlot)) continue;
        std::strcpy(pendingPaths[slot], path);
        slotState[slot].store(listedSlot);  // the handler sees only complete paths
        return slot;
    }
    return -1;
}

void forgetPendingFile(int slot) {
    if (slot >= 0) slotState[slot].store(freeSlot);
}

int rememberChildProcess(int pid) {
    childrenOf.store(getpid());
    for (int slot = 0; slot < maxChildProcesses; ++slot) {
        int expected = 0;
        if (childPids[slot].compare_exchange_strong(expected, pid)) return slot;
    }
    return -1;
}

void forgetChildProcess(int slot) {
    if (slot >= 0) childPids[slot].store(0);
}

void removePendingFilesOnInterrupt() { handleInterruptions(removeAndReraise); }

void finishWorkOnInterrupt(bool secondEndsAtOnce) {
    secondEnds.store(secondEndsAtOnce);
    handleInterruptions(askToStop);
}

int interruptionAsked() { return asked.load(); }

void endAsInterrupted(int signal) {
    std::fflush(nullptr);  // what the program said of its end is shown
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);  // when the signal is blocked here
}
