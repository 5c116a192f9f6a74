// A radio log written as the run goes: the same bytes as the whole log written at the end, while
// the run keeps only its newest entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/CityMesh.h"
#include "mesh/RadioLogStream.h"
#include "mesh/RadioLogText.h"

namespace {

// A small city whose relays chatter every 20 s, one of them switched off (its chatter is dropped),
// and a device that advertises faster than the air carries (the rest dropped): every kind of line.
mesh::MeshSetup busyCity() {
    mesh::MeshSetup setup = city::grid(36, 4);
    for (mesh::NodeSetup& node : setup.nodes) {
        if (node.kind == mesh::NodeKind::Relay) node.chatter = mesh::NodeSetup::Chatter{20000, "#Public", "Stau"};
    }
    return setup;
}

void play(mesh::Mesh& mesh, uint64_t untilMs, const std::function<void(mesh::Mesh&)>& afterEachSecond) {
    mesh.switchNode(1, false);
    Simulator& first = mesh.device(0);
    first.goToPage(10);  // Advertise
    for (int i = 0; i < 1100; ++i) first.key(13);
    for (uint64_t ms = 0; ms < untilMs; ms += 1000) {
        mesh.advance(1000, std::nullopt);
        afterEachSecond(mesh);
    }
}

TEST(RadioLogStream, WritesTheWholeLogsBytesWhileKeepingItsNewestEntries) {
    const mesh::MeshSetup setup = busyCity();
    std::vector<std::string> names;
    for (const mesh::NodeSetup& node : setup.nodes) names.push_back(node.name);

    mesh::Mesh whole(setup);
    play(whole, 300000, [](mesh::Mesh&) {});
    const std::string expected = mesh::radioLogJsonLines(whole.log(), names);

    mesh::Mesh streamed(setup);
    std::string written;
    mesh::RadioLogStream stream(names, [&](const std::string& line) { written += line; });
    size_t mostKept = 0;
    play(streamed, 300000, [&](mesh::Mesh& mesh) {
        const uint64_t now = mesh.nowMs() * 1000;
        stream.writeBefore(mesh.log(), now);
        stream.letGo(mesh.log(), now, 30'000'000, 100);
        mostKept = std::max(mostKept, mesh.log().transmissions.size() - mesh.log().transmissions.firstKept());
    });
    stream.finish(streamed.log());

    EXPECT_EQ(written, expected);
    EXPECT_GT(streamed.log().drops.size(), 76u) << "in flight and radio off";
    EXPECT_GT(whole.log().transmissions.size(), 3000u);
    EXPECT_LT(mostKept, 600u) << "the newest 100, and those that ended within 30 s";
    EXPECT_EQ(streamed.log().letGo.sent + (streamed.log().transmissions.size() - streamed.log().transmissions.firstKept()),
              whole.log().transmissions.size());
}

}  // namespace
