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

// The window's "Aufnahme": turns a session into a scenario file that replays it exactly. Starting
// restarts the device as RESET does and notes the settings and clock; then every input becomes a
// step at its simulated time, and time passes in whole scenario ticks. Stopping takes the final
// snapshot "end" and saves the file with its snapshot pictures, atomically; until then the steps so
// far are kept in an autosave beside the target (what every recording does: Recorder).
class SessionRecorder : public Recorder {
    Q_OBJECT
public:
    SessionRecorder(Simulator& sim, QWidget* window, QObject* parent);

    void toggle();
    void start();
    // "Schnappschuss": the current frame becomes a snapshot step.
    void markSnapshot();

    // Hands ms of elapsed time to the simulator: at once normally, in whole ticks while recording
    // (the rest carries over to the next call).
    void advance(uint32_t ms);

    // Every action of the window reaches the simulator here. While recording, time first runs on
    // to the earliest instant the replay can take the step at, then the step is noted.
    void perform(const scenario::Action& action);

    // Live reload: the session since the window opened, the last RESET or the last recording start
    // is kept (Recorder::session).
    void keepSession(const QString& autosavePath);

signals:
    // Simulated time went on by ms (ticks, or a wait for the key spacing).
    void advanced(uint32_t ms);

protected:
    void passTick() override;
    void ticksPassed(uint32_t ms) override { emit advanced(ms); }
    // The final snapshot "end".
    void beforeStop() override { takeSnapshot("end"); }

private:
    void restartSession(const QString& autosavePath = {});
    void takeSnapshot(const std::string& name);

    Simulator& sim_;
    int snapshots_ = 0;
};
