#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/Frame.h"
#include "scenario/Action.h"

namespace scenario {
class MeshPlay;
}

// The nodes of a mesh file as the page shows them. While the file's steps play, only the device
// they act on moves, exactly as `--run` plays it; afterwards every device follows the page's
// clock. The frame each device showed last is kept, so the page's grid reads it without touching
// the mesh.
class WebMesh {
public:
    explicit WebMesh(scenario::MeshPlay& play);

    // The device nodes' numbers, in file order.
    const std::vector<uint32_t>& devices() const { return devices_; }
    std::optional<uint32_t> deviceNamed(std::string_view name) const;
    std::string name(uint32_t node) const;
    // The device the next action goes to, as a file's `on:` chooses it.
    void act(uint32_t node);

    // Keeps the frame of the device the steps act on (while the steps play).
    void keepActing();
    // Time for the whole mesh in window ticks; every device follows each tick.
    void pass(uint32_t ms);
    // An action on the device the page acts on (MeshPlay::perform); every device follows the mesh's time.
    void perform(const scenario::Action& action);
    // Every device up to the mesh's time, rendered, its frame kept.
    void show();

    // The frame the device showed last (1024 bytes).
    const uint8_t* frame(uint32_t node) const;

    // For the map: {"now_ms", "sensitivity_dbm", "nodes": [{"name", "kind", "x", "y"}], "links": [{"a", "b", "dbm"}]},
    // nodes by number, a link for every pair in range with the weaker direction's power.
    std::string mapJson() const;
    // The radio log as JSON Lines (mesh/RadioLogText), and how many entries it holds.
    std::string logJsonLines() const;
    std::size_t logSize() const;
    // The way of the packet that transmission carried (mesh/PacketPath, the window's rule): its
    // copies' numbers on the first line, then a line "transmission<TAB>node name" per reception.
    std::string packetPathLines(uint32_t transmission) const;

private:
    scenario::MeshPlay& play_;
    std::vector<uint32_t> devices_;
    std::vector<frame::Frame> frames_;  // by node number; relays and bots keep none

    void keep(uint32_t node);
    std::vector<std::string> names() const;
};
