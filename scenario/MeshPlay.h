#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "scenario/MeshOutcome.h"
#include "scenario/MeshSteps.h"

// A mesh file being played: its nodes on one clock, and the device the steps act on.
namespace scenario {

class MeshPlay {
public:
    // The steps act on the first device until an `on:` names another.
    explicit MeshPlay(const mesh::MeshSetup& setup);

    // The device the steps act on, up to the mesh's time.
    Simulator& device() { return mesh_.device(focus_); }
    uint32_t focus() const { return focus_; }
    mesh::Mesh& mesh() { return mesh_; }
    // Every device node's number.
    std::vector<uint32_t> devices() const;
    // Moves the whole mesh on; the focused device has moved itself when deviceMovedItself is set.
    void advance(uint32_t ms, bool deviceMovedItself = false) { mesh_.advance(ms, focus_, deviceMovedItself); }
    void noteSnapshot(const std::string& name);

    void perform(const OnNode& on) { focus_ = on.node; }
    void perform(const MoveNode& move) { mesh_.move(move.node, move.to); }
    void perform(const LinkChange& link) { mesh_.setLink(link.a, link.b, link.rule); }
    // The counts that differ from what the step expects, in one message; nothing when all match.
    std::optional<std::string> unmet(const ExpectRadio& expect) const;

    MeshOutcome outcome() const;

private:
    mesh::Mesh mesh_;
    uint32_t focus_ = 0;
    std::vector<std::pair<std::string, std::string>> snapshotNodes_;

    uint64_t count(const RadioCount& count) const;
};

}  // namespace scenario
