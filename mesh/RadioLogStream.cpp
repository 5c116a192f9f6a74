#include "mesh/RadioLogStream.h"

#include <algorithm>

#include "mesh/RadioLogLines.h"

namespace mesh {

RadioLogStream::RadioLogStream(std::vector<std::string> names, Write write)
    : names_(std::move(names)), write_(std::move(write)) {}

void RadioLogStream::receptionsUpTo(const RadioLog& log, uint64_t micros, bool including) {
    for (; nextReception_ < log.receptions.size(); ++nextReception_) {
        const Reception& r = log.receptions[nextReception_];
        if (r.atMicros > micros || (!including && r.atMicros == micros)) break;
        if (r.atMicros > 0) dropsUpTo(log, r.atMicros - 1);  // those before it, in time order
        line_.clear();
        appendReceptionLine(line_, r, names_);
        write_(line_);
    }
}

// Drops are refused as the mesh comes to them, not in time order; those up to the moment go out
// in time order, ties in the order they were refused.
void RadioLogStream::dropsUpTo(const RadioLog& log, uint64_t micros) {
    if (dropsSeen_ < log.drops.size()) {
        for (; dropsSeen_ < log.drops.size(); ++dropsSeen_) waitingDrops_.push_back(dropsSeen_);
        std::stable_sort(waitingDrops_.begin(), waitingDrops_.end(),
                         [&](std::size_t a, std::size_t b) { return log.drops[a].atMicros < log.drops[b].atMicros; });
    }
    if (waitingDrops_.empty() || log.drops[waitingDrops_.front()].atMicros > micros) return;
    const auto due = std::find_if(waitingDrops_.begin(), waitingDrops_.end(),
                                  [&](std::size_t d) { return log.drops[d].atMicros > micros; });
    for (auto d = waitingDrops_.begin(); d != due; ++d) {
        line_.clear();
        appendDropLine(line_, log.drops[*d], names_);
        write_(line_);
    }
    waitingDrops_.erase(waitingDrops_.begin(), due);
}

// Before each transmission go the receptions and then the drops up to its start. Receptions before
// the moment can go ahead of the next transmission already; drops wait for it, since receptions up
// to its start come first.
void RadioLogStream::writeBefore(const RadioLog& log, uint64_t micros) {
    for (; nextTransmission_ < log.transmissions.size(); ++nextTransmission_) {
        const uint64_t start = log.transmissions[nextTransmission_].startMicros;
        if (start >= micros) break;
        receptionsUpTo(log, start, true);
        dropsUpTo(log, start);
        line_.clear();
        appendTransmissionLine(line_, log, nextTransmission_, names_);
        write_(line_);
    }
    receptionsUpTo(log, micros, false);
}

void RadioLogStream::finish(const RadioLog& log) {
    writeBefore(log, UINT64_MAX);
    receptionsUpTo(log, UINT64_MAX, true);
    dropsUpTo(log, UINT64_MAX);
}

void RadioLogStream::letGo(RadioLog& log, uint64_t micros, uint64_t keepMicros, std::size_t keepAtLeast) const {
    auto& sent = log.transmissions;
    auto& heard = log.receptions;
    const auto kept = [&] { return sent.size() - sent.firstKept() + heard.size() - heard.firstKept(); };
    while (sent.firstKept() < nextTransmission_ && kept() > keepAtLeast && sent.front().endMicros + keepMicros <= micros) {
        log.letGo.count(sent.front());
        log.summarised.add(sent.front());
        sent.letGoOfOldest();
        while (heard.firstKept() < nextReception_ && heard.front().transmission < sent.firstKept()) {
            log.letGo.count(heard.front());
            log.summarised.add(heard.front());
            heard.letGoOfOldest();
        }
    }
    // A drop goes once written; those still waiting for their moment stay, and so all after them.
    auto& refused = log.drops;
    const std::size_t firstWaiting =
        waitingDrops_.empty() ? dropsSeen_ : *std::min_element(waitingDrops_.begin(), waitingDrops_.end());
    while (refused.firstKept() < firstWaiting) refused.letGoOfOldest();
}

}  // namespace mesh
