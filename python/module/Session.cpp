#include "python/module/Session.h"

#include <stdexcept>

#include "scenario/play/MeshPlay.h"
#include "simulator/DeviceState.h"
#include "simulator/Simulator.h"

namespace {

const scenario::Node* entry(const scenario::Node& map, const std::string& key) {
    for (const auto& [name, value] : map.entries) {
        if (name.text == key) return &value;
    }
    return nullptr;
}

}  // namespace

Session::Session(const scenario::Node& opening, PictureFolders folders) : pictures_(folders) {
    scenario::Compiled compiled = scenario::compileOpening(opening);
    if (!compiled.ok()) throw Refused(std::move(compiled.errors));
    opening_ = std::move(compiled.scenario);
    if (const scenario::Node* mesh = entry(opening, "mesh")) meshSection_ = *mesh;
    player_ = std::make_unique<scenario::Player>(opening_, pictures_);
}

Session::~Session() = default;

scenario::Step Session::read(const scenario::Node& step) const {
    std::vector<scenario::Diagnostic> errors;
    std::optional<scenario::Step> read = scenario::compileStep(step, meshSection_ ? &*meshSection_ : nullptr, errors);
    if (!read || !errors.empty()) throw Refused(std::move(errors));
    return std::move(*read);
}

// The rule a file's compiler checks over all its steps: one capture at a time, each stopped once.
void Session::checkCapture(const scenario::Step& step) const {
    const std::optional<std::string>& running = pictures_.capturing();
    if (const auto* start = std::get_if<scenario::CaptureStart>(&step.action); start && running) {
        throw Refused({{step.where, "capture: \"" + *running + "\" is still running; stop it with capture(\"stop\") "
                                    "before starting \"" + start->name + "\""}});
    }
    if (std::holds_alternative<scenario::CaptureStop>(step.action) && !running) {
        throw Refused({{step.where, "capture: stop without a running capture; start one with capture(start=NAME)"}});
    }
}

std::optional<std::string> Session::stopCapture() {
    if (!pictures_.capturing()) return std::nullopt;
    turn_.take();
    std::optional<scenario::Failure> failure = player_->play({{}, "capture", scenario::CaptureStop{}});
    if (failure) return failure->message;
    return std::nullopt;
}

std::optional<scenario::Failure> Session::play(const scenario::Node& step, std::optional<uint32_t> node,
                                               const std::function<bool()>& interrupted) {
    const scenario::Step read = this->read(step);
    checkCapture(read);
    if (playing_) {
        throw std::runtime_error("this device is in the middle of a step (was it called from a signal handler "
                                 "or a thread during its own wait?); call it after the step");
    }
    turn_.take();
    if (node && player_->mesh()->focus() != *node) player_->play({{}, "on", scenario::OnNode{*node}});
    // Asking runs Python code (signal handlers), which may drive another Lab and so take the
    // statics: they are this device's again before its step goes on.
    bool stopped = false;
    player_->interruptWhen([this, &interrupted, &stopped] {
        stopped = stopped || interrupted();
        turn_.take();
        return stopped;
    });
    struct Playing {
        Session& session;
        explicit Playing(Session& s) : session(s) { session.playing_ = true; }
        ~Playing() {
            session.playing_ = false;
            session.player_->interruptWhen(nullptr);
        }
    } playing(*this);
    std::optional<scenario::Failure> failure = player_->play(read);
    // A mesh keeps what it played, so that a saved mesh is its steps played again.
    if (meshSection_ && replayable_) {
        if (stopped) replayable_ = false;
        else played_.push_back({read, node});
    }
    return failure;
}

void Session::replay(const std::vector<Played>& steps) {
    turn_.take();
    for (const Played& each : steps) {
        // Pictures and animations were the first run's; the device goes on the same without them.
        if (std::holds_alternative<scenario::Snapshot>(each.step.action) ||
            std::holds_alternative<scenario::CaptureStart>(each.step.action) ||
            std::holds_alternative<scenario::CaptureStop>(each.step.action)) {
            continue;
        }
        if (each.node && player_->mesh()->focus() != *each.node) player_->play({{}, "on", scenario::OnNode{*each.node}});
        player_->play(each.step);
        played_.push_back(each);
    }
}

Simulator& Session::device(std::optional<uint32_t> node) {
    if (playing_) throw std::runtime_error("this device is in the middle of a step (was it read from a signal handler?)");
    turn_.take();
    scenario::MeshPlay* mesh = player_->mesh();
    if (!node || !mesh) return player_->simulator();
    Simulator& device = mesh->device(*node);
    if (*node != mesh->focus()) device.render();  // the steps drew only the device they acted on
    return device;
}

scenario::MeshPlay* Session::mesh() {
    turn_.take();
    return player_->mesh();
}

std::vector<uint8_t> Session::save() { return DeviceState::save(device(), now()); }

std::string Session::restore(std::span<const uint8_t> bytes) {
    uint64_t time = 0;
    if (std::string why = DeviceState::restore(device(), bytes, &time); !why.empty()) return why;
    nowShift_ = static_cast<int64_t>(time) - static_cast<int64_t>(player_->elapsedMs());
    return {};
}
