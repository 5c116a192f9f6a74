/*
 * Replays one list of random operations on two separate simulators and compares the frame hashes
 * step by step. Equal hashes throughout mean that the frames depend on the operations alone, not
 * on what an earlier simulator left behind in the process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "simulator/Simulator.h"
#include "tests/simulator/RandomOperations.h"

namespace {

using namespace random_operations;

// Each call builds its own Simulator, and hashes[i] belongs to the frame after operations[i].
std::vector<uint64_t> frameHashes(const std::vector<Operation>& operations) {
    Simulator sim;
    std::vector<uint64_t> hashes;
    for (const Operation& op : operations) {
        apply(sim, op);
        sim.render();
        hashes.push_back(frameHash(sim.buffer()));
    }
    return hashes;
}

}  // namespace

TEST(Determinism, SameOperationsGiveSameFramesAtEveryStep) {
    const std::vector<Operation> operations = randomOperations(20260611, 6000);
    const std::vector<uint64_t> first = frameHashes(operations);
    const std::vector<uint64_t> second = frameHashes(operations);

    // A run that keeps showing the same few frames would prove nothing.
    EXPECT_GT(std::set<uint64_t>(first.begin(), first.end()).size(), 200u);
    // Stops here on unequal lengths, since the loop indexes both lists by the first one's size.
    ASSERT_EQ(first.size(), second.size());
    for (size_t step = 0; step < first.size(); ++step) {
        // ASSERT ends the test at the first difference, the step where the cause is to be sought.
        ASSERT_EQ(first[step], second[step]) << "frames differ at step " << step << " (operation kind "
                                             << operations[step].kind << ")";
    }
}
