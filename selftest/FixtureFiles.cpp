#include "selftest/FixtureFiles.h"

#include "image/AtomicFile.h"
#include "image/Png.h"
#include "selftest/Expect.h"
#include "selftest/FrameDigest.h"

#include <algorithm>
#include <cstdio>

namespace selftest {

namespace {

// The encoder and the verifier take nearly all of a run's time; two threads keep two cores busy.
constexpr int threadCount = 2;
// Enough to keep both threads fed without holding many frames.
constexpr size_t queueLimit = 8;

}  // namespace

FixtureFiles::FixtureFiles() {
    for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this] { work(); });
}

FixtureFiles::~FixtureFiles() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void FixtureFiles::write(uint32_t index, const uint8_t* frame, const std::string& base, const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.size() < queueLimit || !failures_.empty(); });
    if (!failures_.empty()) {
        waitUntilIdle(lock);
        lock.unlock();
        throwEarliestFailure();
    }
    Job& job = jobs_.emplace_back(Job{index, {}, base, name});
    std::copy(frame, frame + frameBytes, job.frame.begin());
    changed_.notify_all();
}

void FixtureFiles::finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitUntilIdle(lock);
    }
    throwEarliestFailure();
}

void FixtureFiles::waitUntilIdle(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void FixtureFiles::throwEarliestFailure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failures_.empty()) return;
    const auto earliest = std::min_element(failures_.begin(), failures_.end(),
                                           [](const Failure& a, const Failure& b) { return a.index < b.index; });
    fail(earliest->message);
}

void FixtureFiles::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !jobs_.empty() || closing_; });
        if (jobs_.empty()) return;
        const Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        const std::optional<std::string> failure = writeAndCheck(job);
        lock.lock();
        --busy_;
        if (failure) failures_.push_back({job.index, *failure});
        changed_.notify_all();
    }
}

std::shared_ptr<const std::vector<uint8_t>> FixtureFiles::pngOf(const frame::Frame& frame) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto known = encoded_.find(frame);
        if (known != encoded_.end()) return known->second;
    }
    // Both threads may meet a new frame at once; each then encodes it, to the same bytes.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(encodePng(frame.data(), 4));
    const std::lock_guard<std::mutex> lock(mutex_);
    encoded_.emplace(frame, bytes);
    return bytes;
}

// The files are made again by every run, so they are renamed into place without a sync.
std::optional<std::string> FixtureFiles::writeAndCheck(const Job& job) {
    std::string reason;
    const std::string frameFile = job.base + ".fb";
    const auto rawFrame = [&job](FILE* file) {
        return std::fwrite(job.frame.data(), 1, job.frame.size(), file) == job.frame.size();
    };
    if (!writeFileAtomically(frameFile, rawFrame, &reason, Durability::Regenerated)) {
        return "Cannot write " + frameFile + ": " + reason;
    }
    const std::string png = job.base + "@4x.png";
    const std::shared_ptr<const std::vector<uint8_t>> bytes = pngOf(job.frame);
    const auto encoded = [&bytes](FILE* file) {
        return !bytes->empty() && std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
    };
    if (!writeFileAtomically(png, encoded, &reason, Durability::Regenerated)) return "Cannot write " + png + ": " + reason;
    if (!verifyPng(job.frame.data(), png, 4)) return "Pixel-exact PNG: " + job.name;
    return std::nullopt;
}

}  // namespace selftest
