#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "device/keylock/KeyLock.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"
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
    const size_t bodyAt = identityAt + identityBytes + 8 + 4;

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
        {"a pointer outside the bytes", state, "the saved device state is damaged (its checksum does not match)"},
        {"a byte more", state, "the saved device state is damaged (its checksum does not match)"},
    };
    cases[5].bytes[identityAt + std::strlen("build ")] ^= 1;
    std::memset(&cases[6].bytes[cases[6].bytes.size() - 13], 0xff, 4);
    cases[7].bytes.push_back(0);

    sim.goToPage(5);
    const uint64_t before = seen(sim);
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceState::restore(sim, c.bytes).rfind(c.reason, 0), 0u)
            << c.what << ": " << DeviceState::restore(sim, c.bytes);
        EXPECT_EQ(DeviceState::refusal(c.bytes), DeviceState::restore(sim, c.bytes)) << c.what;
        EXPECT_EQ(seen(sim), before) << c.what;
    }
}

// Damage of any kind, anywhere, is refused, and the device is left as it was: bytes flipped,
// the state cut short or lengthened, at random places.
TEST(DeviceState, RefusesEveryDamagedState) {
    Simulator sim;
    play(sim, randomOperations(77, 300));
    const std::vector<uint8_t> state = DeviceState::save(sim, 1234);
    sim.goToPage(5);
    const uint64_t before = seen(sim);
    std::mt19937 engine(5);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> damaged = state;
        switch (engine() % 3) {
        case 0:
            for (uint32_t flips = 1 + engine() % 4; flips > 0; --flips) {
                damaged[engine() % damaged.size()] ^= static_cast<uint8_t>(1 + engine() % 255);
            }
            break;
        case 1: damaged.resize(engine() % damaged.size()); break;
        default:
            for (uint32_t more = 1 + engine() % 16; more > 0; --more) damaged.push_back(static_cast<uint8_t>(engine()));
        }
        ASSERT_NE(DeviceState::restore(sim, damaged), "") << "round " << round;
    }
    EXPECT_EQ(seen(sim), before);
    uint64_t elapsed = 0;
    ASSERT_EQ(DeviceState::restore(sim, state, &elapsed), "");
    EXPECT_EQ(elapsed, 1234u);
}

// A state whose checksum holds but whose fields no device could reach (a forged one, or one
// saved from memory gone wrong) is refused by the field it names.
TEST(DeviceState, RefusesFieldsOutOfTheirRange) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"Quick TX state", [] { kibbus::quickTx.state = 99; }, "the Quick TX state is 99, not 0 to 14"},
        {"reception ring", [] { kibbus::quickTx.receivedHead = 200; }, "the newest reception is 200, not 0 to 7"},
        {"inbox count", [] { messages.count = 9; }, "the inbox's messages is 9, not 0 to 8"},
        {"text without end", [] { std::memset(messageMesh.sentText, 'x', sizeof messageMesh.sentText); },
         "the last text sent has no end within its 193 bytes"},
        {"a flag of 2", [] { std::memset(&messageMesh.failSends, 2, 1); }, "the failing of sends is 2, not 0 or 1"},
        {"key lock phase", [] { kibbus::keyLock().phase = 7; }, "the key lock's phase is 7, not 0 to 4"},
    };
    for (const Case& c : cases) {
        Simulator spoilt;
        c.spoil();
        const std::vector<uint8_t> state = DeviceState::save(spoilt);
        Simulator sim;
        sim.goToPage(4);
        const uint64_t before = seen(sim);
        EXPECT_EQ(DeviceState::restore(sim, state), std::string("the saved device state is damaged (") + c.reason + ")")
            << c.what;
        EXPECT_EQ(seen(sim), before) << c.what;
    }
}
