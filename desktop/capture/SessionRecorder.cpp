#include "desktop/capture/SessionRecorder.h"

#include "desktop/kit/Language.h"

#include "scenario/Commands.h"
#include "simulator/Simulator.h"

SessionRecorder::SessionRecorder(Simulator& sim, QWidget* window, QObject* parent)
    : Recorder(window, QStringLiteral("varnel-session"), parent), sim_(sim) {}

void SessionRecorder::start(const scenario::RecordedStart& start) {
    if (active()) return;
    snapshots_ = 0;
    begin(std::make_unique<scenario::SessionRecording>(std::string(), start));
    if (keepsSession()) restartSession();
}

void SessionRecorder::markSnapshot() {
    if (!active()) return;
    const std::string name = "snap-" + std::to_string(snapshots_ + 1);
    takeSnapshot(name);
    writeAutosave();
    emit done(labTr("SIMULATION: Schnappschuss %1 in der Aufnahme").arg(QString::fromStdString(name)));
}

void SessionRecorder::takeSnapshot(const std::string& name) {
    if (const uint32_t wait = untilReady()) emit catchUpNeeded(wait);
    sim_.render();
    ++snapshots_;
    keepPicture(name, sim_.buffer());
}

void SessionRecorder::keepSession(const QString& autosavePath) { restartSession(autosavePath); }

void SessionRecorder::restartSession(const QString& autosavePath) {
    const scenario::RecordedStart start = scenario::startOf(sim_);
    beginSession(std::make_unique<scenario::SessionRecording>(std::string(), start), autosavePath);
}

void SessionRecorder::performed(const scenario::Action& action) {
    emit input();
    if (!keepsSteps()) return;
    // A RESET begins the session anew: the device keeps only its settings and clock.
    const bool reset = scenario::isReset(action);
    note([&](scenario::SessionRecording& kept, uint64_t ms) { kept.action(ms, action); }, !reset);
    if (reset && keepsSession()) restartSession();
}
