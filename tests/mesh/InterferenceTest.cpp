// What survives overlap at one receiver: the capture margin against each packet or against their
// sum, the preamble's grace, and the signal over noise each reception carries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/Air.h"
#include "mesh/Airtime.h"
#include "mesh/Interference.h"

namespace {

using namespace mesh;

TEST(Interference, OneInterfererDecidesAlikeUnderBothRulesAtTheMarginExactly) {
    for (const InterferenceRule rule : {InterferenceRule::Pairwise, InterferenceRule::Sum}) {
        for (const CentiDbm below : {CentiDbm{600}, CentiDbm{599}, CentiDbm{-600}}) {
            std::vector<Overlap> one = {{-9000 - below, 0, 100}};
            EXPECT_EQ(captures(-9000, one, rule, 0, 100), below >= captureMargin) << below;
        }
    }
}

// Three packets each 7 dB weaker are 2.2 dB weaker together: the sum loses the packet that each of
// them alone would leave; one after another they never add up.
TEST(Interference, TheSumCountsOnlyWhatIsOnTheAirTogether) {
    struct Case {
        const char* what;
        std::vector<Overlap> others;
        bool pairwise;
        bool sum;
    };
    const Case cases[] = {
        {"three together", {{-9700, 0, 100}, {-9700, 0, 100}, {-9700, 0, 100}}, true, false},
        {"three one after another", {{-9700, 0, 30}, {-9700, 30, 60}, {-9700, 60, 100}}, true, true},
        {"two 9.01 dB under: 6.00 dB under their sum", {{-9901, 0, 100}, {-9901, 50, 100}}, true, true},
        {"two 9.00 dB under: 5.99 dB under their sum", {{-9900, 0, 100}, {-9900, 50, 100}}, true, false},
        {"a sum outside the part that matters", {{-9700, 0, 20}, {-9700, 0, 20}, {-9700, 10, 100}}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(captures(-9000, c.others, InterferenceRule::Pairwise, 20, 100), c.pairwise) << c.what;
        EXPECT_EQ(captures(-9000, c.others, InterferenceRule::Sum, 20, 100), c.sum) << c.what;
    }
}

TEST(Interference, NoiseFloorAndSignalToNoise) {
    EXPECT_EQ(noiseFloor(125), -11703);  // −174 + 50.97 + 6
    EXPECT_EQ(noiseFloor(250), -11402);
    EXPECT_EQ(signalToNoiseCentiDb(-10000, -11402, 0), 1402);
    // Interference as strong as the noise takes 3.01 dB.
    EXPECT_EQ(signalToNoiseCentiDb(-10000, -11402, milliwatts(-11402)), 1101);
}

ChannelRules rulesOf(InterferenceRule interference, int graceSymbols) {
    ChannelRules rules;
    rules.interference = interference;
    rules.preambleGraceSymbols = graceSymbols;
    return rules;
}

// The receiver Rita in the middle; the wanted packet comes from the west, the others from as far
// away, so their powers differ by exactly their transmit powers.
struct Square {
    RadioSettings radio;
    Air air;
    explicit Square(ChannelRules rules, std::vector<int> powers)
        : air(radio, positions(powers.size()), 0, 1, rules) {
        for (uint32_t node = 0; node < powers.size(); ++node) {
            RadioSettings own = radio;
            own.powerDbm = powers[node];
            air.setRadioOf(node + 1, own);
        }
    }
    static std::vector<Position> positions(std::size_t senders) {
        const Position around[] = {{-100, 0}, {100, 0}, {0, 100}, {0, -100}};
        std::vector<Position> all = {{0, 0}};
        for (std::size_t i = 0; i < senders; ++i) all.push_back(around[i]);
        return all;
    }
    uint32_t send(uint32_t node, uint64_t startMicros) {
        Packet packet;
        packet.kind = PacketKind::Advert;
        packet.sender = "Node";
        return air.transmit(node, packet, startMicros);
    }
    // The outcome at Rita of the wanted packet (node 1).
    Reception wantedAtRita(uint32_t wanted) {
        const std::size_t first = air.log().receptions.size();
        air.settle(wanted);
        for (std::size_t i = first; i < air.log().receptions.size(); ++i) {
            if (air.log().receptions[i].node == 0) return air.log().receptions[i];
        }
        ADD_FAILURE() << "Rita did not hear it";
        return {};
    }
};

TEST(Interference, ThreeWeakerInterferersOnTheAirLoseThePacketOnlyWhenSummed) {
    for (const InterferenceRule rule : {InterferenceRule::Pairwise, InterferenceRule::Sum}) {
        Square square(rulesOf(rule, 0), {22, 15, 15, 15});
        const uint32_t wanted = square.send(1, 100000);
        for (uint32_t node = 2; node <= 4; ++node) square.send(node, 100000);
        const Reception r = square.wantedAtRita(wanted);
        EXPECT_EQ(r.outcome, rule == InterferenceRule::Sum ? Outcome::Collision : Outcome::Received);
        // 7 dB over three equal interferers: 7 − 10 log10(3) = 2.23 dB over their sum.
        EXPECT_EQ(r.snrCentiDb, 223) << "the noise is far below";
    }
}

// An interferer that ends within the first preamble symbols is forgiven; a microsecond later, not.
TEST(PreambleGrace, AnInterfererEndingAtTheLastForgivenSymbolIsForgiven) {
    const RadioSettings radio;
    const uint64_t graceMicros = 3 * symbolMicros(radio);
    Packet advert;
    advert.kind = PacketKind::Advert;
    advert.sender = "Node";
    const uint64_t airtime = airtimeMicros(radio, advert.payloadBytes());
    struct Case {
        int grace;
        uint64_t interfererEnds;  // after the wanted packet's start
        Outcome outcome;
    };
    const Case cases[] = {
        {3, graceMicros, Outcome::Received},
        {3, graceMicros + 1, Outcome::Collision},
        {0, 1, Outcome::Collision},
    };
    for (const Case& c : cases) {
        Square square(rulesOf(InterferenceRule::Pairwise, c.grace), {22, 22});
        const uint64_t start = 2000000;
        square.send(2, start + c.interfererEnds - airtime);
        const uint32_t wanted = square.send(1, start);
        EXPECT_EQ(square.wantedAtRita(wanted).outcome, c.outcome) << c.grace << " " << c.interfererEnds;
    }
}

}  // namespace
