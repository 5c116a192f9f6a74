#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "simulator/DeviceState.h"
#include "simulator/Simulator.h"
#include "tests/simulator/RandomOperations.h"

namespace {

using namespace random_operations;

std::vector<uint64_t> play(Simulator& sim, const std::vector<Operation>& operations) {
    std::vector<uint64_t> seenAfter;
    for (const Operation& op : operations) {
        apply(sim, op);
        seenAfter.push_back(seen(sim));
    }
    return seenAfter;
}

}  // namespace

// A device saved in the middle of random calls goes on exactly as it did, whether restored into
// itself after other calls or into another Simulator; a RESET among the calls moves the device's
// object, so the pointers inside the bytes are carried to wherever the device now stands.
TEST(DeviceState, RestoredDeviceGoesOnAsTheSavedOne) {
    for (uint32_t seed = 0; seed < 6; ++seed) {
        const std::vector<Operation> before = randomOperations(900 + seed, 400);
        const std::vector<Operation> after = randomOperations(950 + seed, 400);
        Simulator sim;
        play(sim, before);
        const std::vector<uint8_t> state = DeviceState::save(sim);
        const std::vector<uint64_t> first = play(sim, after);

        play(sim, randomOperations(990 + seed, 200));
        ASSERT_EQ(DeviceState::restore(sim, state), "") << "seed " << seed;
        EXPECT_EQ(play(sim, after), first) << "seed " << seed << ", restored into itself";

        Simulator other;
        ASSERT_EQ(DeviceState::restore(other, state), "") << "seed " << seed;
        EXPECT_EQ(play(other, after), first) << "seed " << seed << ", restored into another Simulator";
    }
}

// Bytes that are no state of this build are refused with their reason, and the device is left as it was.
TEST(DeviceState, RefusesBytesThatAreNoStateOfThisBuild) {
    Simulator sim;
    sim.goToPage(3);
    const std::vector<uint8_t> state = DeviceState::save(sim);
    const size_t identityAt = std::strlen("varnel device state\n") + 4;
    const size_t identityBytes = DeviceState::buildIdentity().size();
    const size_t bodyAt = identityAt + identityBytes + 4;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "these bytes are not a saved device state"},
        {"another file", std::vector<uint8_t>(state.size(), 'x'), "these bytes are not a saved device state"},
        {"cut in the identity", {state.begin(), state.begin() + identityAt + 3}, "the saved device state is cut short"},
        {"cut in the body", {state.begin(), state.begin() + bodyAt + 100}, "the saved device state is cut short"},
        {"cut in the pointers", {state.begin(), state.end() - 2}, "the saved device state is damaged"},
        {"another build", state, "the state was saved by another build of the program (build "},
        {"a pointer outside the bytes", state, "the saved device state is damaged"},
    };
    cases[5].bytes[identityAt + std::strlen("build ")] ^= 1;
    std::memset(&cases[6].bytes[cases[6].bytes.size() - 5], 0xff, 4);

    sim.goToPage(5);
    const uint64_t before = seen(sim);
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceState::restore(sim, c.bytes).rfind(c.reason, 0), 0u)
            << c.what << ": " << DeviceState::restore(sim, c.bytes);
        EXPECT_EQ(DeviceState::refusal(c.bytes), DeviceState::restore(sim, c.bytes)) << c.what;
        EXPECT_EQ(seen(sim), before) << c.what;
    }
}
