// The page's way into the device: one WebLab behind plain C functions that the JavaScript side
// calls through the WebAssembly exports. Names of keys, events and pages come from the shared
// table, so the page never keeps a second list of them.
#include "frame/Frame.h"
#include "scenario/Commands.h"
#include "scenario/read/Compiler.h"
#include "scenario/read/ValueReader.h"
#include "scenario/read/YamlText.h"
#include "simulator/DisplayZoom.h"
#include "simulator/EventTable.h"
#include "simulator/FrontEndSession.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"
#include "web/lab/DocumentBuilder.h"
#include "web/lab/MapLabels.h"
#include "web/lab/WebLab.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::unique_ptr<WebLab> lab;
std::string text;  // the last string handed to JavaScript; valid until the next call

// A scenario file on its way in: the tree the page builds, then the checked scenario, then the
// outcome of the step played last.
DocumentBuilder tree;
std::optional<scenario::Scenario> checked;
std::string stepMessage;
uint64_t stepMs = 0;

std::string stem(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

const char* hand(std::string value) {
    text = std::move(value);
    return text.c_str();
}

// The page reads lists as one line each.
std::string asLines(const std::vector<std::string>& items) { return scenario::joined(items, "\n"); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void varnel_start() { lab = std::make_unique<WebLab>(); }

// The page's clock at the browser's time in milliseconds; the page renders at its refresh rate.
EMSCRIPTEN_KEEPALIVE void varnel_clock(double nowMs, int running) { lab->clockAt(nowMs, running != 0); }
EMSCRIPTEN_KEEPALIVE void varnel_clock_restart(double nowMs) { lab->restartClock(nowMs); }
EMSCRIPTEN_KEEPALIVE void varnel_render() { lab->render(); }
// The window's paint throttle and its check for a changed frame, so the page paints by the same rules.
EMSCRIPTEN_KEEPALIVE int varnel_paint_due(double nowMs, double refreshHz) { return lab->paintDue(nowMs, refreshHz); }
EMSCRIPTEN_KEEPALIVE int varnel_frame_changed() { return lab->frameChanged(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* varnel_frame() { return lab->simulator().buffer(); }
// Where pixel (x, y) sits in a frame: its byte and its bit's mask, so the page paints by the one rule.
EMSCRIPTEN_KEEPALIVE int varnel_pixel_byte(int x, int y) { return frame::byteIndex(x, y); }
EMSCRIPTEN_KEEPALIVE int varnel_pixel_mask(int y) { return frame::bitMask(y); }

EMSCRIPTEN_KEEPALIVE void varnel_advance(uint32_t ms) { lab->advance(ms); }
EMSCRIPTEN_KEEPALIVE void varnel_menu(int clicks) { lab->menu(clicks); }
// These return 0 for a name outside the table; the page then names the valid ones.
EMSCRIPTEN_KEEPALIVE int varnel_key(const char* name) { return lab->key(name); }
EMSCRIPTEN_KEEPALIVE int varnel_event(const char* name) { return lab->event(name); }
EMSCRIPTEN_KEEPALIVE int varnel_page(const char* nameOrNumber) { return lab->page(nameOrNumber); }
EMSCRIPTEN_KEEPALIVE void varnel_reset() { lab->reset(); }
EMSCRIPTEN_KEEPALIVE void varnel_splash() { lab->splash(); }
EMSCRIPTEN_KEEPALIVE void varnel_preview() { lab->preview(); }

EMSCRIPTEN_KEEPALIVE int varnel_page_index() { return lab->simulator().pageIndex(); }
EMSCRIPTEN_KEEPALIVE const char* varnel_status() { return hand(lab->simulator().status()); }
EMSCRIPTEN_KEEPALIVE const char* varnel_app_name() { return Simulator::appName(); }
EMSCRIPTEN_KEEPALIVE const char* varnel_app_slug() { return Simulator::appSlug(); }

// One name a line: keys, events (in the facade's order) and pages (by number).
EMSCRIPTEN_KEEPALIVE const char* varnel_key_names() { return hand(asLines(names::keyNames())); }
EMSCRIPTEN_KEEPALIVE const char* varnel_event_names() { return hand(asLines(names::eventNames())); }
EMSCRIPTEN_KEEPALIVE const char* varnel_page_names() { return hand(asLines(names::pageNames())); }

// The keyboard as the window reads it: "web key name<TAB>key name" a line.
EMSCRIPTEN_KEEPALIVE const char* varnel_keyboard() {
    std::vector<std::string> lines;
    for (const names::KeyEntry& entry : names::keyTable) lines.push_back(std::string(entry.keyboard) + '\t' + entry.name);
    return hand(asLines(lines));
}

// The window's zoom rule for an area of the page (CSS pixels) and the zoom selector's value.
EMSCRIPTEN_KEEPALIVE int varnel_effective_zoom(double width, double height, int requested) {
    return display_zoom::effectiveZoom(width, height, requested, display_zoom::margin);
}
// The same for one display of a mesh's grid, with the window's smaller room around each.
EMSCRIPTEN_KEEPALIVE int varnel_tile_zoom(double width, double height, int requested) {
    return display_zoom::effectiveZoom(width, height, requested, display_zoom::tileMargin);
}
EMSCRIPTEN_KEEPALIVE int varnel_tile_margin() { return display_zoom::tileMargin; }

// The event list as the window shows it: "name<TAB>title" a line, in list order.
EMSCRIPTEN_KEEPALIVE const char* varnel_event_titles() {
    std::vector<std::string> lines;
    for (const EventRow& entry : eventTable)
        lines.push_back(std::string(entry.name) + '\t' + entry.title);
    return hand(asLines(lines));
}

// The command buttons' titles as the window shows them: "word<TAB>title" a line, in table order.
EMSCRIPTEN_KEEPALIVE const char* varnel_command_titles() {
    std::vector<std::string> lines;
    for (const scenario::CommandRow& row : scenario::commandRows())
        if (*row.title) lines.push_back(std::string(row.word) + '\t' + row.title);
    return hand(asLines(lines));
}

// The mesh map's names placed by the window's rule (web/lab/MapLabels.h gives the lines).
EMSCRIPTEN_KEEPALIVE const char* varnel_place_labels(const char* request) { return hand(placeMapLabels(request)); }

// The refresh rates the window offers, one a line, and the one it starts at.
EMSCRIPTEN_KEEPALIVE const char* varnel_refresh_rates() {
    std::vector<std::string> lines;
    for (const int rate : refreshRates) lines.push_back(std::to_string(rate));
    return hand(asLines(lines));
}
EMSCRIPTEN_KEEPALIVE int varnel_default_refresh_rate() { return defaultRefreshRate; }

// The scenario document tree, node by node (a map's children come as key, value, key, value).
// The adding calls return 0 once the tree went beyond the limits; the page stops its walk then.
EMSCRIPTEN_KEEPALIVE void varnel_tree_clear() { tree.clear(); }
EMSCRIPTEN_KEEPALIVE int varnel_tree_open_map(int line, int column) {
    return tree.open(scenario::Node::Kind::Map, line, column);
}
EMSCRIPTEN_KEEPALIVE int varnel_tree_open_sequence(int line, int column) {
    return tree.open(scenario::Node::Kind::Sequence, line, column);
}
EMSCRIPTEN_KEEPALIVE void varnel_tree_close() { tree.close(); }
EMSCRIPTEN_KEEPALIVE int varnel_tree_scalar(const char* value, int line, int column) {
    return tree.leaf(scenario::Node::scalar(value, line, column));
}
EMSCRIPTEN_KEEPALIVE int varnel_tree_null(int line, int column) {
    scenario::Node node;
    node.line = line;
    node.column = column;
    return tree.leaf(std::move(node));
}

// The file's text rules before the page's YAML reader sees it, as the native runner checks them:
// "" or one "file:line:column: message". The bytes come with their length, so a NUL is seen.
EMSCRIPTEN_KEEPALIVE const char* varnel_scenario_check_text(const char* file, const uint8_t* bytes, int size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size_t(size));
    const std::optional<scenario::Diagnostic> problem = scenario::checkYamlText(text);
    return hand(problem ? scenario::formatDiagnostic(file, *problem) : std::string());
}

// Checks the tree as the scenario file `file`: "" when it can be played, otherwise one
// "file:line:column: message" a line.
EMSCRIPTEN_KEEPALIVE const char* varnel_scenario_compile(const char* file) {
    checked.reset();
    std::vector<std::string> messages;
    for (const scenario::Diagnostic& problem : tree.problems()) messages.push_back(scenario::formatDiagnostic(file, problem));
    if (!messages.empty()) return hand(asLines(messages));
    scenario::Compiled compiled = scenario::compile(tree.document(), stem(file));
    for (const scenario::Diagnostic& problem : compiled.errors) messages.push_back(scenario::formatDiagnostic(file, problem));
    if (compiled.ok()) checked = std::move(compiled.scenario);
    return hand(asLines(messages));
}

// The checked scenario's steps as a reader knows them, one a line.
EMSCRIPTEN_KEEPALIVE const char* varnel_scenario_labels() {
    std::vector<std::string> labels;
    if (checked) {
        for (const scenario::Step& step : checked->steps) labels.push_back(step.label);
    }
    return hand(asLines(labels));
}

EMSCRIPTEN_KEEPALIVE int varnel_scenario_start() {
    if (!checked) return 0;
    lab->replay(*checked);
    return 1;
}

// Plays the next step: 1 passed, 2 a snapshot shown but not compared, 4 the run is over
// (flags); 0 when nothing is left to play.
EMSCRIPTEN_KEEPALIVE int varnel_scenario_step() {
    if (!lab->replaying()) return 0;
    const WebLab::ReplayStep step = lab->replayNext();
    stepMessage = step.outcome.message;
    stepMs = step.elapsedMs;
    return (step.outcome.status == scenario::StepOutcome::Status::Passed ? 1 : 0) | (step.snapshot ? 2 : 0) |
           (lab->replaying() ? 0 : 4);
}
EMSCRIPTEN_KEEPALIVE const char* varnel_scenario_message() { return stepMessage.c_str(); }
EMSCRIPTEN_KEEPALIVE double varnel_scenario_step_ms() { return double(stepMs); }
// The mesh of the file replayed last. Devices are named one a line ("" without a mesh) and
// addressed by their place in that list.
EMSCRIPTEN_KEEPALIVE const char* varnel_mesh_devices() {
    std::vector<std::string> names;
    if (WebMesh* mesh = lab->mesh()) {
        for (uint32_t node : mesh->devices()) names.push_back(mesh->name(node));
    }
    return hand(asLines(names));
}
// 0 for a name that is no device of the mesh.
EMSCRIPTEN_KEEPALIVE int varnel_mesh_act(const char* name) { return lab->act(name); }
EMSCRIPTEN_KEEPALIVE const uint8_t* varnel_mesh_frame(int device) {
    return lab->mesh()->frame(lab->mesh()->devices()[size_t(device)]);
}
EMSCRIPTEN_KEEPALIVE const char* varnel_mesh_map() { return hand(lab->mesh()->mapJson()); }
EMSCRIPTEN_KEEPALIVE int varnel_mesh_log_size() { return int(lab->mesh()->logSize()); }
EMSCRIPTEN_KEEPALIVE const char* varnel_mesh_log() { return hand(lab->mesh()->logJsonLines()); }
// The packet a clicked bar carried, by the window's rule (WebMesh::packetPathLines gives the lines).
EMSCRIPTEN_KEEPALIVE const char* varnel_mesh_packet_path(int transmission) {
    return hand(lab->mesh()->packetPathLines(uint32_t(transmission)));
}

EMSCRIPTEN_KEEPALIVE int varnel_scenario_max_bytes() { return int(scenario::limits::maxFileBytes); }

}  // extern "C"
