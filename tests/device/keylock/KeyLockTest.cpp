#include "device/keylock/KeyLock.h"

#include <gtest/gtest.h>

#include <vector>

using kibbus::KeyLock;

namespace {

struct Step {
    enum Kind { Press, Update } kind;
    uint32_t at;  // ms after the case's base time
};

Step press(uint32_t at) { return {Step::Press, at}; }
Step update(uint32_t at) { return {Step::Update, at}; }

struct Case {
    const char* name;
    std::vector<Step> steps;
    uint8_t phase;
    uint8_t clicks;
    uint8_t pending;
};

// Three accepted clicks starting at `at`, 40 ms apart.
std::vector<Step> tripleClick(uint32_t at) { return {press(at), press(at + 40), press(at + 80)}; }

std::vector<Step> concat(std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Locked from 80 + 450 = 530 on.
const std::vector<Step> locked = concat({tripleClick(0), {update(530)}});

const std::vector<Case> cases = {
    {"one press opens a window", {press(0)}, KeyLock::Unlocked, 1, 0},
    {"second press after 29 ms is bounced", {press(0), press(29)}, KeyLock::Unlocked, 1, 0},
    {"second press after 30 ms counts", {press(0), press(30)}, KeyLock::Unlocked, 2, 0},
    {"bounced press does not restart the debounce", {press(0), press(29), press(30)}, KeyLock::Unlocked, 2, 0},
    {"window still open at 1200 ms", {press(0), press(40), update(1200)}, KeyLock::Unlocked, 2, 0},
    {"double click acts at 1201 ms", {press(0), press(40), update(1201)}, KeyLock::Unlocked, 0, 2},
    {"single click acts at 1201 ms", {press(0), update(1201)}, KeyLock::Unlocked, 0, 1},
    {"window is measured from its first click", {press(0), press(1000), update(1201)}, KeyLock::Unlocked, 0, 2},
    {"press after expiry opens a new window", {press(0), press(1201)}, KeyLock::Unlocked, 1, 1},
    {"third click starts closing", tripleClick(0), KeyLock::Closing, 0, 0},
    {"third click clears an earlier pending click", concat({{press(0), update(1201)}, tripleClick(2000)}),
     KeyLock::Closing, 0, 0},
    {"closing at 449 ms", concat({tripleClick(0), {update(529)}}), KeyLock::Closing, 0, 0},
    {"locked at 450 ms", locked, KeyLock::Locked, 0, 0},
    {"locked stays locked", concat({locked, {update(100000)}}), KeyLock::Locked, 0, 0},
    {"single click while locked is dropped", concat({locked, {press(1000), update(2201)}}), KeyLock::Locked, 0, 0},
    {"double click while locked is dropped", concat({locked, {press(1000), press(1040), update(2201)}}),
     KeyLock::Locked, 0, 0},
    {"three clicks while locked start opening", concat({locked, tripleClick(1000)}), KeyLock::Opening, 0, 0},
    {"three clicks while closing start opening", concat({tripleClick(0), tripleClick(200)}), KeyLock::Opening, 0, 0},
    {"opening at 299 ms", concat({locked, tripleClick(1000), {update(1379)}}), KeyLock::Opening, 0, 0},
    {"open at 300 ms", concat({locked, tripleClick(1000), {update(1380)}}), KeyLock::Open, 0, 0},
    {"open at 699 ms", concat({locked, tripleClick(1000), {update(1380), update(1779)}}), KeyLock::Open, 0, 0},
    {"unlocked at 700 ms", concat({locked, tripleClick(1000), {update(1380), update(1780)}}), KeyLock::Unlocked, 0,
     0},
    {"late update in open still ends at 700 ms", concat({locked, tripleClick(1000), {update(1450), update(1780)}}),
     KeyLock::Unlocked, 0, 0},
    {"one late update rolls through open", concat({locked, tripleClick(1000), {update(2080)}}), KeyLock::Unlocked, 0,
     0},
    {"late update short of 700 ms stops in open", concat({locked, tripleClick(1000), {update(1779)}}), KeyLock::Open,
     0, 0},
    {"three clicks while open start opening again", concat({locked, tripleClick(1000), {update(1380)}, tripleClick(1400)}),
     KeyLock::Opening, 0, 0},
    {"click window spanning the unlock is dropped", concat({locked, tripleClick(1000), {press(1200), update(2401)}}),
     KeyLock::Unlocked, 0, 0},
};

}  // namespace

TEST(KeyLockTiming, FollowsTheClickAndPhaseTable) {
    // The second base puts every case across the 32-bit wrap of the millisecond counter.
    for (uint32_t base : {10000u, 0xFFFFFC00u}) {
        for (const Case& c : cases) {
            KeyLock lock;
            for (const Step& step : c.steps) {
                if (step.kind == Step::Press) {
                    lock.menuPress(base + step.at);
                } else {
                    lock.update(base + step.at);
                }
            }
            SCOPED_TRACE(testing::Message() << c.name << " (base " << base << ")");
            EXPECT_EQ(lock.phase, c.phase);
            EXPECT_EQ(lock.clicks, c.clicks);
            EXPECT_EQ(lock.pending, c.pending);
        }
    }
}

TEST(KeyLockTiming, WindowActsAt1201ms) {
    KeyLock lock;
    lock.menuPress(500);
    lock.update(1700);
    EXPECT_EQ(lock.clicks, 1);
    EXPECT_EQ(lock.pending, 0);
    lock.update(1701);
    EXPECT_EQ(lock.clicks, 0);
    EXPECT_EQ(lock.pending, 1);
}

TEST(KeyLockTiming, OpenPhaseCountsFromTheEndOfOpening) {
    KeyLock lock;
    lock.phase = KeyLock::Opening;
    lock.phaseSince = 1000;
    lock.update(1350);
    EXPECT_EQ(lock.phase, KeyLock::Open);
    EXPECT_EQ(lock.phaseSince, 1300u);
    lock.update(2000);
    EXPECT_EQ(lock.phase, KeyLock::Unlocked);
    EXPECT_EQ(lock.phaseSince, 2000u);
}

TEST(KeyLockState, BusyWhileAWindowIsOpenOrTheLockIsNotUnlocked) {
    struct BusyCase {
        uint8_t phase;
        uint8_t clicks;
        uint8_t pending;
        bool busy;
    };
    const BusyCase busyCases[] = {
        {KeyLock::Unlocked, 0, 0, false}, {KeyLock::Unlocked, 0, 2, false}, {KeyLock::Unlocked, 1, 0, true},
        {KeyLock::Unlocked, 2, 0, true},  {KeyLock::Closing, 0, 0, true},   {KeyLock::Locked, 0, 0, true},
        {KeyLock::Opening, 0, 0, true},   {KeyLock::Open, 0, 0, true},
    };
    for (const BusyCase& c : busyCases) {
        KeyLock lock;
        lock.phase = c.phase;
        lock.clicks = c.clicks;
        lock.pending = c.pending;
        EXPECT_EQ(lock.busy(), c.busy) << "phase " << int(c.phase) << " clicks " << int(c.clicks) << " pending "
                                       << int(c.pending);
    }
}

TEST(KeyLockState, ClearReturnsEveryFieldToZero) {
    KeyLock& lock = kibbus::keyLock();
    lock.menuPress(100);
    lock.menuPress(140);
    lock.menuPress(180);
    ASSERT_EQ(&lock, &kibbus::keyLock());
    ASSERT_EQ(kibbus::keyLock().phase, KeyLock::Closing);
    lock.clear();
    EXPECT_EQ(lock.phase, 0);
    EXPECT_EQ(lock.firstClickAt, 0u);
    EXPECT_EQ(lock.lastPressAt, 0u);
    EXPECT_EQ(lock.phaseSince, 0u);
    EXPECT_EQ(lock.clicks, 0);
    EXPECT_EQ(lock.pending, 0);
    EXPECT_EQ(lock.pressSeen, 0);
}

TEST(KeyLockState, FirstPressIsNeverBounced) {
    // Before any press the debounce has no reference, even within 30 ms of time 0.
    KeyLock lock;
    lock.menuPress(10);
    EXPECT_EQ(lock.clicks, 1);
    EXPECT_EQ(lock.pressSeen, 1);
}
