#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "mesh/RadioLogStream.h"
#include "scenario/play/MeshOutcome.h"
#include "scenario/MeshSteps.h"
#include "scenario/Scenario.h"

// A mesh file being played: its nodes on one clock, and the device the steps act on.
namespace scenario {

// A device as a file's start leaves it: settings and clock, then booted when it asks for the splash.
void startDevice(Simulator& device, const Start& start);

class MeshPlay {
public:
    // The steps act on the first device until an `on:` names another.
    explicit MeshPlay(const mesh::MeshSetup& setup);

    // The device the steps act on, up to the mesh's time.
    Simulator& device() { return mesh_.device(focus_); }
    // Every device node's number.
    std::vector<uint32_t> devices() const;
    // Every node's name, by number.
    std::vector<std::string> names() const;
    // Moves the whole mesh on; the focused device has moved itself when deviceMovedItself is set.
    void advance(uint32_t ms, bool deviceMovedItself = false);
    // For a run whose log may be long: each line of the radio log goes to write once it is final,
    // and the oldest entries written are let go (the report summarises them), so the run's memory
    // follows the packets in flight. finishLog writes the rest when the run is over.
    void streamLog(mesh::RadioLogStream::Write write);
    void finishLog();
    void noteSnapshot(const std::string& name);
    // The file's start on every device, last on the first one, where the steps begin.
    void start(const Start& start);

    // A person's action on the device the steps act on; scripted MENU clicks take their own time
    // on that device, and the rest of the mesh moves on with it.
    void perform(const Action& action);
    void perform(const OnNode& on) { focus_ = on.node; }
    void perform(const MoveNode& move) { mesh_.move(move.node, move.to); }
    void perform(const LinkChange& link) { mesh_.setLink(link.a, link.b, link.rule); }
    void perform(const SwitchNode& change) { mesh_.switchNode(change.node, change.on); }

    // The node the steps act on, any device up to the mesh's time, and the mesh itself, for front
    // ends that show every node.
    uint32_t focus() const { return focus_; }
    Simulator& device(uint32_t node) { return mesh_.device(node); }
    mesh::Mesh& mesh() { return mesh_; }
    const mesh::Mesh& mesh() const { return mesh_; }
    // The counts over the whole radio log so far, also of what a streamed log let go.
    mesh::RadioTally tally() const;
    // The counts that differ from what the step expects, in one message; nothing when all match.
    std::optional<std::string> unmet(const ExpectRadio& expect) const;

    MeshOutcome outcome() const;

private:
    mesh::Mesh mesh_;
    uint32_t focus_ = 0;
    std::optional<mesh::RadioLogStream> stream_;
    std::vector<std::pair<std::string, std::string>> snapshotNodes_;

    uint64_t count(const RadioCount& count, const mesh::RadioTally& tally) const;
};

}  // namespace scenario
