#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop/capture/Recorder.h"
#include "scenario/write/SessionRecording.h"

class QWidget;
class Simulator;

// The window's "Aufnahme": turns a session into a scenario file that replays it exactly. It starts
// from the settings and clock the window noted before it restarted the device as RESET does; then
// every action the window announces becomes a step at its simulated time, counted in the whole
// scenario ticks the window hands its device while steps are kept. Stopping takes the final
// snapshot "end" and saves the file with its snapshot pictures, atomically; until then the steps
// so far are kept in an autosave beside the target (what every recording does: Recorder).
class SessionRecorder : public Recorder {
    Q_OBJECT
public:
    SessionRecorder(Simulator& sim, QWidget* window, QObject* parent);

    // The window has just restarted its device, which stood at start before.
    void start(const scenario::RecordedStart& start);
    // "Schnappschuss": the current frame becomes a snapshot step.
    void markSnapshot();

    // The window performed an action on the device (after running on by untilReady()): while
    // steps are kept, it is noted.
    void performed(const scenario::Action& action);

    // Live reload: the session since the window opened, the last RESET or the last recording start
    // is kept (Recorder::session).
    void keepSession(const QString& autosavePath);

signals:
    // A snapshot is due, but the key before it still takes its spacing in the replay: the window
    // runs the device on by ms first.
    void catchUpNeeded(uint32_t ms);

protected:
    // The final snapshot "end".
    void beforeStop() override { takeSnapshot("end"); }

private:
    void restartSession(const QString& autosavePath = {});
    void takeSnapshot(const std::string& name);

    Simulator& sim_;
    int snapshots_ = 0;
};
