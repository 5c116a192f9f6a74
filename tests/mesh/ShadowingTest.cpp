// Log-normal shadowing: one seeded offset per link, the same both ways and all run long.
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/Shadowing.h"
#include "tests/mesh/MeshSupport.h"

namespace {

using namespace mesh_test;

TEST(Shadowing, OffsetsAreSymmetricSeededAndGaussianWithTheirSigma) {
    const Shadowing shadowing(800, 7);
    double sum = 0, squares = 0;
    const int links = 4000;
    for (uint32_t a = 0; a < links; ++a) {
        const CentiDbm offset = shadowing.offset(a, a + 1);
        EXPECT_EQ(offset, shadowing.offset(a + 1, a));
        EXPECT_LE(std::abs(offset), shadowing.largest());
        sum += static_cast<double>(offset);
        squares += static_cast<double>(offset) * static_cast<double>(offset);
    }
    const double mean = sum / links;
    EXPECT_NEAR(mean, 0, 4 * 800 / std::sqrt(links));
    EXPECT_NEAR(std::sqrt(squares / links - mean * mean), 800, 40);
    EXPECT_NE(Shadowing(800, 8).offset(1, 2), shadowing.offset(1, 2)) << "another seed, another draw";
    EXPECT_EQ(Shadowing().offset(1, 2), 0);
}

// Nodes 3.5 km from Anna, beyond the mean range of 3.2 km: with shadowing some hear her, and the
// power each hears is the mean plus its link's offset, the same from either end.
TEST(Shadowing, LinksBeyondTheMeanRangeComeAndGoByTheirOffset) {
    MeshSetup setup;
    setup.channel.shadowingSigmaCentiDb = 800;
    setup.nodes = {device("Anna", 0, 0, {"#Public"})};
    for (int i = 0; i < 24; ++i) {
        const double angle = i * 6.283185307179586 / 24;
        setup.nodes.push_back(node("R" + std::to_string(i), NodeKind::Relay, 3500 * std::cos(angle), 3500 * std::sin(angle)));
    }
    Mesh mesh(setup);
    int heard = 0;
    for (uint32_t i = 1; i < mesh.size(); ++i) {
        const auto there = mesh.air().heard(0, i);
        EXPECT_EQ(there, mesh.air().heard(i, 0)) << i;
        heard += there.has_value();
    }
    EXPECT_GT(heard, 0);
    EXPECT_LT(heard, 24);
    setup.channel.shadowingSigmaCentiDb = 0;
    Mesh plain(setup);
    for (uint32_t i = 1; i < plain.size(); ++i) EXPECT_FALSE(plain.air().heard(0, i)) << i;
}

}  // namespace
