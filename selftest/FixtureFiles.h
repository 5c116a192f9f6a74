#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/Frame.h"

namespace selftest {

// Writes each fixture's N.fb and N@4x.png and checks the PNG pixel for pixel on two threads of
// its own, so that rendering the next fixture never waits for encoding or the disk. The run
// still ends with the failure a one-thread run would have met first.
class FixtureFiles {
public:
    FixtureFiles();
    ~FixtureFiles();  // finishes what was handed in
    FixtureFiles(const FixtureFiles&) = delete;
    FixtureFiles& operator=(const FixtureFiles&) = delete;

    // Hands in fixture number `index` (counting from 0 in the order produced): its frame, copied,
    // and its path without extension. A failure already met is thrown here, so a failing run
    // stops early.
    void write(uint32_t index, const uint8_t* frame, const std::string& base, const std::string& name);
    // Waits until every handed-in fixture is written, then throws the earliest failure, if any.
    void finish();

private:
    struct Job {
        uint32_t index;
        frame::Frame frame;
        std::string base;
        std::string name;
    };
    struct Failure {
        uint32_t index;
        std::string message;
    };

    void work();
    std::optional<std::string> writeAndCheck(const Job& job);
    std::shared_ptr<const std::vector<uint8_t>> pngOf(const frame::Frame& frame);
    void waitUntilIdle(std::unique_lock<std::mutex>& lock);
    void throwEarliestFailure();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    size_t busy_ = 0;
    bool closing_ = false;
    std::vector<Failure> failures_;
    std::vector<std::thread> threads_;
    // A third of the fixtures repeat an earlier frame, and a frame's PNG bytes never change.
    std::map<frame::Frame, std::shared_ptr<const std::vector<uint8_t>>> encoded_;
};

}  // namespace selftest
