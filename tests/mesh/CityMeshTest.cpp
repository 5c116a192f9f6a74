// A city of 128 nodes, 64 of them devices, for ten simulated minutes: its radio log stays what it
// was when the stored checksum was taken, however the mesh finds who hears whom.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bench/CityMesh.h"
#include "mesh/RadioLogText.h"

namespace {

// FNV-1a: a checksum that is the same on every machine and standard library.
uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

// The log without the SNR field its reception lines gained later (it is each line's last).
std::string withoutSnr(const std::string& log) {
    const std::string field = ",\"snr_db\":";
    std::string result;
    size_t from = 0;
    for (size_t at = log.find(field); at != std::string::npos; at = log.find(field, from)) {
        result.append(log, from, at - from);
        from = log.find('}', at);
    }
    return result + log.substr(from);
}

TEST(CityMesh, RadioLogIsAsStored) {
    const mesh::MeshSetup setup = city::grid(128, 64);
    mesh::Mesh mesh(setup);
    city::greetFor(mesh, 10 * 60 * 1000);
    std::vector<std::string> names;
    for (const mesh::NodeSetup& node : setup.nodes) names.push_back(node.name);
    const std::string log = mesh::radioLogJsonLines(mesh.log(), names);
    EXPECT_EQ(mesh.log().receptions.size(), 107458u);
    EXPECT_EQ(fnv1a(log), 16501612194222361624ull);
    EXPECT_EQ(fnv1a(withoutSnr(log)), 7080375553011670803ull) << "the log as first stored";
}

}  // namespace
