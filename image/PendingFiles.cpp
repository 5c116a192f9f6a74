#include "image/PendingFiles.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Fixed storage: the handler may neither allocate nor lock. Writes are sequential, so a few slots do.
constexpr int slotCount = 8;
char pendingPaths[slotCount][PATH_MAX];
volatile sig_atomic_t slotUsed[slotCount];

extern "C" void removeAndReraise(int signal) {
    for (int slot = 0; slot < slotCount; ++slot) {
        if (slotUsed[slot]) unlink(pendingPaths[slot]);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

int rememberPendingFile(const char* path) {
    if (std::strlen(path) >= PATH_MAX) return -1;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (slotUsed[slot]) continue;
        std::strcpy(pendingPaths[slot], path);
        std::atomic_signal_fence(std::memory_order_seq_cst);  // the handler sees only complete paths
        slotUsed[slot] = 1;
        return slot;
    }
    return -1;
}

void forgetPendingFile(int slot) {
    if (slot >= 0) slotUsed[slot] = 0;
}

void removePendingFilesOnInterrupt() {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        action.sa_handler = removeAndReraise;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaction(signal, &action, nullptr);
    }
}
