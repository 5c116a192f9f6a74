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
    if (session_) restartSession();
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
    if (!active() && !session_) {
        sim_.advance(ms);
        emit advanced(ms);
        return;
    }
    advanceInTicks(ms);
}

void SessionRecorder::passTick() { sim_.advance(tickMs); }

uint64_t SessionRecorder::readyAt() const {
    return std::max(recordingReadyAt(), session_ ? sessionFrom_ + session_->readyAt() : 0);
}

void SessionRecorder::keepSession(const QString& autosavePath) {
    sessionAutosave_ = autosavePath;
    restartSession();
}

void SessionRecorder::continueSession(const QString& autosavePath, const scenario::SessionRecording& session,
                                      uint64_t ms) {
    sessionAutosave_ = autosavePath;
    session_ = std::make_unique<scenario::SessionRecording>(session);
    clockAtLeast(ms);
    sessionFrom_ = nowMs() - ms;
    writeAutosave();
}

void SessionRecorder::restartSession() {
    const scenario::RecordedStart start = scenario::startOf(sim_);
    session_ = std::make_unique<scenario::SessionRecording>(std::string(), start);
    sessionFrom_ = nowMs();
    writeAutosave();
}

void SessionRecorder::perform(const scenario::Action& action) {
    emit input();
    if (active() || session_) {
        runUntil(readyAt());
        if (recording_) recording_->action(recordingMs(), action);
        // A RESET begins the session anew: the device keeps only its settings and clock.
        const auto* command = std::get_if<scenario::Command>(&action);
        if (session_ && command && *command == scenario::Command::Reset) {
            restartSession();
        } else if (session_) {
            session_->action(sessionMs(), action);
        }
        writeAutosave();
    }
    scenario::perform(sim_, action);
}

void SessionRecorder::writeAutosave() {
    Recorder::writeAutosave();
    QString problem;
    if (session_ && !writeRecordingText(sessionAutosave_, *session_, sessionMs(), &problem))
        emit failed(QStringLiteral("SIMULATION: Sitzung nicht gespeichert: %1 (%2)").arg(sessionAutosave_, problem));
}
