#include "web/lab/WebLab.h"

#include "scenario/play/MeshPlay.h"
#include "simulator/FrontEndSession.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <algorithm>
#include <variant>

namespace {

constexpr uint32_t stepMs = 16;

}  // namespace

WebLab::WebLab() : sim_(std::make_unique<Simulator>()) {
    sim_->seed();
    sim_->showSplash();
}

WebLab::~WebLab() = default;

Simulator& WebLab::simulator() { return player_ ? player_->simulator() : *sim_; }

void WebLab::clockAt(double nowMs, bool running) {
    if (!clockStarted_) restartClock(nowMs);
    const uint32_t ms = session_.takeTime(nowMs);
    if (running) tick(std::min(ms, maxStepMs));
}

void WebLab::restartClock(double nowMs) {
    session_.restartClock(nowMs);
    clockStarted_ = true;
}

bool WebLab::paintDue(double nowMs, double refreshHz) { return session_.paintDue(nowMs, refreshHz); }

bool WebLab::frameChanged() { return session_.frameChanged(simulator().buffer()); }

void WebLab::tick(uint32_t ms) {
    if (WebMesh* mesh = liveMesh()) return mesh->pass(ms);
    simulator().advance(ms);
}

void WebLab::render() {
    if (WebMesh* mesh = liveMesh()) return mesh->show();
    simulator().render();
}

void WebLab::advance(uint32_t ms) {
    if (WebMesh* mesh = liveMesh()) {
        mesh->pass(ms);
        return mesh->show();
    }
    Simulator& device = simulator();
    for (; ms >= stepMs; ms -= stepMs) device.advance(stepMs);
    if (ms > 0) device.advance(ms);
    device.render();
}

void WebLab::perform(const scenario::Action& action) {
    WebMesh* mesh = liveMesh();
    if (!mesh) {
        scenario::perform(simulator(), action);
        return simulator().render();
    }
    mesh->perform(action);
    mesh->show();
}

void WebLab::menu(int clicks) { perform(scenario::MenuClicks{clicks}); }

bool WebLab::key(std::string_view name) {
    const std::optional<uint8_t> code = names::keyCode(name);
    if (code) perform(scenario::Keys{{*code}});
    return code.has_value();
}

bool WebLab::event(std::string_view name) {
    const std::optional<Simulator::Event> event = names::eventNamed(name);
    if (event) perform(scenario::Event{*event});
    return event.has_value();
}

bool WebLab::page(std::string_view nameOrNumber) {
    const std::optional<int> page = names::pageNamed(nameOrNumber);
    if (page) perform(scenario::Page{*page});
    return page.has_value();
}

void WebLab::reset() { perform(scenario::Command::Reset); }

void WebLab::splash() { perform(scenario::Command::Splash); }

void WebLab::preview() { perform(scenario::Command::Preview); }

void WebLab::replay(const scenario::Scenario& scenario) {
    // One device at a time: the old one goes before the replay builds its own.
    mesh_.reset();
    player_.reset();
    sim_.reset();
    scenario_ = scenario;
    replayed_ = 0;
    player_ = std::make_unique<scenario::Player>(scenario_, snapshots_);
    if (scenario::MeshPlay* play = player_->mesh()) mesh_ = std::make_unique<WebMesh>(*play);
}

bool WebLab::replaying() const { return player_ && !player_->finished(); }

WebLab::ReplayStep WebLab::replayNext() {
    const scenario::Step& step = scenario_.steps[replayed_++];
    const uint64_t before = player_->result().simulatedMs;
    const scenario::StepOutcome& outcome = player_->playNext();
    if (mesh_) {
        mesh_->keepActing();
        if (!replaying()) mesh_->show();  // from now on every device shows its own time
    }
    return {outcome, std::holds_alternative<scenario::Snapshot>(step.action), player_->result().simulatedMs - before};
}

bool WebLab::act(std::string_view nodeName) {
    const std::optional<uint32_t> node = mesh_ ? mesh_->deviceNamed(nodeName) : std::nullopt;
    if (node) mesh_->act(*node);
    return node.has_value();
}
