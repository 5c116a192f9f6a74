#include "web/lab/WebMesh.h"

#include "mesh/PacketPath.h"
#include "mesh/Propagation.h"
#include "mesh/RadioLogText.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/MeshWords.h"
#include "scenario/Scenario.h"
#include "simulator/Simulator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') result += '\\';
        result += c;  // node names are printable ASCII
    }
    return result + "\"";
}

}  // namespace

WebMesh::WebMesh(scenario::MeshPlay& play) : play_(play), devices_(play.devices()), frames_(play.mesh().size()) {
    for (uint32_t node : devices_) keep(node);
}

std::optional<uint32_t> WebMesh::deviceNamed(std::string_view name) const {
    for (uint32_t node : devices_) {
        if (play_.mesh().node(node).name == name) return node;
    }
    return std::nullopt;
}

std::string WebMesh::name(uint32_t node) const { return play_.mesh().node(node).name; }

void WebMesh::act(uint32_t node) { play_.perform(scenario::OnNode{node}); }

void WebMesh::keep(uint32_t node) {
    const uint8_t* pixels = play_.mesh().device(node).buffer();
    std::copy(pixels, pixels + frames_[node].size(), frames_[node].begin());
}

void WebMesh::keepActing() { keep(play_.focus()); }

void WebMesh::pass(uint32_t ms) {
    while (ms > 0) {
        const uint32_t step = std::min(ms, scenario::limits::defaultTickMs);
        play_.advance(step);
        for (uint32_t node : devices_) play_.mesh().device(node);  // brought up to the mesh's time
        ms -= step;
    }
}

void WebMesh::perform(const scenario::Action& action) {
    play_.perform(action);
    for (uint32_t node : devices_) play_.mesh().device(node);
}

void WebMesh::show() {
    for (uint32_t node : devices_) {
        play_.mesh().device(node).render();
        keep(node);
    }
}

const uint8_t* WebMesh::frame(uint32_t node) const { return frames_[node].data(); }

std::string WebMesh::mapJson() const {
    const mesh::Mesh& mesh = play_.mesh();
    std::string json = "{\"now_ms\":" + std::to_string(mesh.nowMs()) + ",\"sensitivity_dbm\":" +
                       number(double(mesh::sensitivity(mesh.radio())) / 100.0) + ",\"nodes\":[";
    for (uint32_t node = 0; node < mesh.size(); ++node) {
        const mesh::Position at = mesh.air().position(node);
        json += std::string(node == 0 ? "" : ",") + "{\"name\":" + quoted(mesh.node(node).name) + ",\"kind\":\"" +
                scenario::wordOf(mesh.node(node).kind) + "\",\"x\":" + number(at.x) + ",\"y\":" + number(at.y) + "}";
    }
    json += "],\"links\":[";
    bool first = true;
    for (uint32_t a = 0; a < mesh.size(); ++a) {
        for (uint32_t b = a + 1; b < mesh.size(); ++b) {
            const auto there = mesh.air().heard(a, b);
            const auto back = mesh.air().heard(b, a);
            if (!there || !back) continue;
            json += std::string(first ? "" : ",") + "{\"a\":" + std::to_string(a) + ",\"b\":" + std::to_string(b) +
                    ",\"dbm\":" + number(double(std::min(*there, *back)) / 100.0) + "}";
            first = false;
        }
    }
    return json + "]}";
}

std::vector<std::string> WebMesh::names() const {
    std::vector<std::string> result;
    for (uint32_t node = 0; node < play_.mesh().size(); ++node) result.push_back(play_.mesh().node(node).name);
    return result;
}

std::string WebMesh::logJsonLines() const { return mesh::radioLogJsonLines(play_.mesh().log(), names()); }

std::size_t WebMesh::logSize() const {
    return play_.mesh().log().transmissions.size() + play_.mesh().log().receptions.size();
}

std::string WebMesh::packetPathLines(uint32_t transmission) const {
    const mesh::RadioLog& log = play_.mesh().log();
    const mesh::PacketPath path = mesh::packetPath(log, transmission);
    std::string lines;
    for (const uint32_t t : path.transmissions) lines += (lines.empty() ? "" : " ") + std::to_string(t);
    for (const uint32_t r : path.receptions) {
        const mesh::Reception& reception = log.receptions[r];
        lines += '\n' + std::to_string(reception.transmission) + '\t' + play_.mesh().node(reception.node).name;
    }
    return lines;
}
