#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mesh/Air.h"
#include "mesh/Airtime.h"
#include "mesh/Propagation.h"

namespace {

using namespace mesh;

RadioSettings radio(int sf, int bandwidthKhz, int codingRate = 5) {
    RadioSettings settings;
    settings.spreadingFactor = sf;
    settings.bandwidthKhz = bandwidthKhz;
    settings.codingRate = codingRate;
    return settings;
}

Packet message(uint32_t origin, const std::string& text) {
    Packet packet;
    packet.id = {origin, 1};
    packet.channel = "#Public";
    packet.sender = "N" + std::to_string(origin);
    packet.text = text;
    return packet;
}

// Outcome of the first transmission at one receiver, after all of them are on the air.
std::vector<Outcome> outcomesAt(Air& air, uint32_t receiver) {
    for (uint32_t t = 0; t < air.log().transmissions.size(); ++t) air.settle(t);
    std::vector<Outcome> result;
    for (const Reception& reception : air.log().receptions) {
        if (reception.node == receiver) result.push_back(reception.outcome);
    }
    return result;
}

}  // namespace

TEST(Airtime, LoraFormulaWorkedValues) {
    struct Case {
        int sf, bandwidthKhz, codingRate;
        size_t bytes;
        uint64_t micros;
    };
    const Case cases[] = {
        {7, 125, 5, 20, 56576},     {9, 125, 5, 13, 164864},    {12, 125, 5, 20, 1318912},
        {7, 125, 5, 0, 25856},      {10, 125, 5, 20, 370688},   {11, 125, 5, 20, 741376},  // SF11/125: low data rate on
        {11, 250, 5, 20, 329728},   {12, 250, 8, 50, 1642496},  {7, 500, 6, 255, 118848},
        {8, 125, 7, 32, 170496},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(airtimeMicros(radio(c.sf, c.bandwidthKhz, c.codingRate), c.bytes), c.micros)
            << "SF" << c.sf << " " << c.bandwidthKhz << " kHz 4/" << c.codingRate << " " << c.bytes << " bytes";
    }
    EXPECT_FALSE(lowDataRateOptimised(radio(10, 125)));  // 8.192 ms symbols
    EXPECT_TRUE(lowDataRateOptimised(radio(11, 125)));   // 16.384 ms
    EXPECT_FALSE(lowDataRateOptimised(radio(11, 250)));
    EXPECT_TRUE(lowDataRateOptimised(radio(12, 250)));
}

TEST(Propagation, SensitivityBySpreadingFactorAndBandwidth) {
    struct Case {
        int sf, bandwidthKhz;
        CentiDbm expected;
    };
    const Case cases[] = {{7, 125, -12400}, {9, 125, -13000}, {12, 125, -13700},
                          {7, 250, -12099}, {11, 250, -13199}, {12, 500, -13098}};
    for (const Case& c : cases) {
        EXPECT_EQ(sensitivity(radio(c.sf, c.bandwidthKhz)), c.expected) << "SF" << c.sf << " " << c.bandwidthKhz;
    }
    // Free space up to one metre, 35 dB a decade beyond.
    EXPECT_NEAR(pathLossDb(radio(7, 125), 1.0), 31.23, 0.01);
    EXPECT_NEAR(pathLossDb(radio(7, 125), 1000.0), 31.23 + 105.0, 0.01);
    EXPECT_EQ(pathLossDb(radio(7, 125), 0.0), pathLossDb(radio(7, 125), 1.0));
}

TEST(Propagation, RangeEndsWhereThePowerFallsBelowTheSensitivity) {
    // 22 dBm at SF11 / 250 kHz reaches 3216 m, at SF7 / 125 kHz 1901 m (5 m there is 0.02 dB).
    struct Case {
        int sf, bandwidthKhz;
        double inside, outside;
    };
    for (const Case c : {Case{11, 250, 3211, 3221}, Case{7, 125, 1897, 1906}}) {
        Air air(radio(c.sf, c.bandwidthKhz), {{0, 0}, {c.inside, 0}, {0, c.outside}}, 0, 1);
        EXPECT_TRUE(air.heard(0, 1)) << c.sf;
        EXPECT_FALSE(air.heard(0, 2)) << c.sf;
        EXPECT_GE(*air.heard(0, 1), sensitivity(air.radio()));
        // The map's range circle: the same edge, worked out from the other side.
        const double range = rangeMetres(air.radio(), sensitivity(air.radio()));
        EXPECT_GT(range, c.inside) << c.sf;
        EXPECT_LT(range, c.outside) << c.sf;
    }
}

TEST(Links, OverridesBeatTheGeometryBothWays) {
    Air air(radio(11, 250), {{0, 0}, {100, 0}, {90000, 0}}, 0, 1);
    air.setLink(0, 1, {LinkMode::OutOfRange, std::nullopt});
    air.setLink(2, 0, {LinkMode::InRange, std::nullopt});
    EXPECT_FALSE(air.heard(0, 1));
    EXPECT_FALSE(air.heard(1, 0));
    ASSERT_TRUE(air.heard(0, 2));
    EXPECT_EQ(*air.heard(0, 2), sensitivity(air.radio()));  // forced in, at the edge
    EXPECT_TRUE(air.heard(2, 0));
}

TEST(Air, HalfDuplexReceiverMissesWhatArrivesWhileItSends) {
    Air air(radio(7, 125), {{0, 0}, {500, 0}, {0, 500}}, 0, 1);
    air.transmit(0, message(0, "hello"), 0);
    air.transmit(1, message(1, "mine"), 30000);  // starts while node 0's packet is on the air
    const std::vector<Outcome> atOne = outcomesAt(air, 1);
    EXPECT_EQ(atOne, (std::vector<Outcome>{Outcome::HalfDuplex}));
    // Node 0 sends until 0 + airtime: it misses node 1's packet too.
    EXPECT_EQ(outcomesAt(air, 0).back(), Outcome::HalfDuplex);
}

TEST(Air, CaptureNeedsSixDecibelsEitherWay) {
    // Receiver at 0; the two senders' distances set the power difference: 35 log10(ratio) dB.
    struct Case {
        double near, far;
        Outcome nearOutcome, farOutcome;
    };
    const double ratio = [](double db) { return std::pow(10.0, db / 35.0); }(6.5);
    const double close = [](double db) { return std::pow(10.0, db / 35.0); }(5.5);
    const Case cases[] = {
        {100, 100 * ratio, Outcome::Received, Outcome::Collision},   // 6.5 dB: the stronger survives
        {100, 100 * close, Outcome::Collision, Outcome::Collision},  // 5.5 dB: both are lost
        {100, 100, Outcome::Collision, Outcome::Collision},
    };
    for (const Case& c : cases) {
        for (bool strongerFirst : {true, false}) {
            Air air(radio(7, 125), {{0, 0}, {c.near, 0}, {0, c.far}}, 0, 1);
            const uint32_t first = strongerFirst ? 1 : 2;
            const uint32_t second = strongerFirst ? 2 : 1;
            air.transmit(first, message(first, "first"), 0);
            air.transmit(second, message(second, "second"), 20000);
            const std::vector<Outcome> got = outcomesAt(air, 0);
            const Outcome nearGot = got[strongerFirst ? 0 : 1];
            const Outcome farGot = got[strongerFirst ? 1 : 0];
            EXPECT_EQ(nearGot, c.nearOutcome) << c.far << (strongerFirst ? " stronger first" : " stronger second");
            EXPECT_EQ(farGot, c.farOutcome) << c.far << (strongerFirst ? " stronger first" : " stronger second");
        }
    }
    // Back to back is no overlap.
    Air air(radio(7, 125), {{0, 0}, {100, 0}, {0, 100}}, 0, 1);
    air.transmit(1, message(1, "a"), 0);
    air.transmit(2, message(2, "b"), air.log().transmissions[0].endMicros);
    EXPECT_EQ(outcomesAt(air, 0), (std::vector<Outcome>{Outcome::Received, Outcome::Received}));
}

TEST(Air, SeededLossIsRepeatableAndALinkRateReplacesTheMeshRate) {
    const auto lostAt = [](uint64_t seed, std::optional<uint32_t> linkPpm) {
        Air air(radio(7, 125), {{0, 0}, {100, 0}, {0, 100}}, 300000, seed);
        if (linkPpm) air.setLink(0, 2, {LinkMode::Geometry, linkPpm});
        for (uint32_t i = 0; i < 400; ++i) air.transmit(0, message(0, "x"), uint64_t{i} * 100000);
        std::vector<int> lost(3, 0);
        for (uint32_t t = 0; t < air.log().transmissions.size(); ++t) air.settle(t);
        for (const Reception& r : air.log().receptions) lost[r.node] += r.outcome == Outcome::Lost;
        return lost;
    };
    const std::vector<int> first = lostAt(5, std::nullopt);
    EXPECT_EQ(first, lostAt(5, std::nullopt));
    EXPECT_NE(first, lostAt(6, std::nullopt));
    EXPECT_GT(first[1], 80);  // about 30 % of 400
    EXPECT_LT(first[1], 160);
    const std::vector<int> withLink = lostAt(5, 0);
    EXPECT_EQ(withLink[2], 0);
    EXPECT_GT(withLink[1], 80);
    EXPECT_EQ(lostAt(5, 1000000)[2], 400);
}

// A packet's hearers and powers are fixed when it is sent, as the wanted packet and as another's
// interference alike: a link or radio change mid-packet takes effect with the next packets. Only a
// radio switched off cuts its packet short: it is heard nowhere and disturbs nobody from then on.
TEST(Air, WhatChangesMidPacketActsOnTheNextPackets) {
    enum class Change { LinkOutOfRange, OtherRadio, InterfererOff, NoChange };
    struct Case {
        Change change;
        std::vector<Outcome> atReceiver;  // the wanted packet's outcome, then the interferer's
    };
    const Case cases[] = {
        {Change::NoChange, {Outcome::Collision, Outcome::Collision}},
        {Change::LinkOutOfRange, {Outcome::Collision, Outcome::Collision}},
        {Change::OtherRadio, {Outcome::Collision, Outcome::Collision}},
        {Change::InterfererOff, {Outcome::Received}},
    };
    for (const Case& c : cases) {
        // Node 0 hears node 1 and node 2 alike strongly; node 2 starts 10 ms into node 1's packet.
        Air air(radio(7, 125), {{0, 0}, {100, 0}, {0, 100}}, 0, 1);
        air.transmit(1, message(1, "wanted"), 0);
        air.transmit(2, message(2, "other"), 10000);
        if (c.change == Change::LinkOutOfRange) air.setLink(2, 0, {LinkMode::OutOfRange, std::nullopt});
        if (c.change == Change::OtherRadio) air.setRadioOf(2, radio(8, 125));
        if (c.change == Change::InterfererOff) air.switchNode(2, false);
        EXPECT_EQ(outcomesAt(air, 0), c.atReceiver) << static_cast<int>(c.change);
    }
}
