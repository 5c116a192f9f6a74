#include "desktop/capture/SessionRecorder.h"

#include "simulator/Simulator.h"

#include <algorithm>

namespace {

constexpr uint32_t tickMs = scenario::SessionRecording::tickMs;

} // namespace

SessionRecorder::SessionRecorder(Simulator& sim, QWidget* window, QObject* parent)
    : Recorder(window, QStringLiteral("varnel-session"), parent), sim_(sim) {}

void SessionRecorder::toggle() {
    if (active()) stop();
    else start();
}

void SessionRecorder::start() {
    if (active()) return;
    const scenario::RecordedStart start = scenario::startOf(sim_);
    sim_.resetPreservingSettings();
    snapshots_ = 0;
    begin(std::make_unique<scenario::SessionRecording>(std::string(), start));
    if (keepsSession()) restartSession();
}

void SessionRecorder::markSnapshot() {
    if (!active()) return;
    takeSnapshot("snap-" + std::to_string(snapshots_ + 1));
    writeAutosave();
}

void SessionRecorder::takeSnapshot(const std::string& name) {
    runUntil(recordingReadyAt());
    sim_.render();
    ++snapshots_;
    keepPicture(name, sim_.buffer());
}

void SessionRecorder::advance(uint32_t ms) {
    if (!active() && !keepsSession()) {
        sim_.advance(ms);
        emit advanced(ms);
        return;
    }
    advanceInTicks(ms);
}

void SessionRecorder::passTick() { sim_.advance(tickMs); }

void SessionRecorder::keepSession(const QString& autosavePath) { restartSession(autosavePath); }

void SessionRecorder::restartSession(const QString& autosavePath) {
    const scenario::RecordedStart start = scenario::startOf(sim_);
    beginSession(std::make_unique<scenario::SessionRecording>(std::string(), start), autosavePath);
}

void SessionRecorder::perform(const scenario::Action& action) {
    emit input();
    if (active() || keepsSession()) {
        // A RESET begins the session anew: the device keeps only its settings and clock.
        const auto* command = std::get_if<scenario::Command>(&action);
        const bool reset = command && *command == scenario::Command::Reset;
        note([&](scenario::SessionRecording& kept, uint64_t ms) { kept.action(ms, action); }, !reset);
        if (reset && keepsSession()) restartSession();
    }
    scenario::perform(sim_, action);
}
