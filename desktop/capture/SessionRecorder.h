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

    // Live reload: besides any recording, the session since the window opened, the last RESET or
    // the last recording start is kept in the same whole ticks, with its own autosave, so that a new
    // build can replay it to the same moment.
    void keepSession(const QString& autosavePath);
    // Goes on with a session that a new build has just replayed up to ms.
    void continueSession(const QString& autosavePath, const scenario::SessionRecording& session, uint64_t ms);
    const scenario::SessionRecording* session() const { return session_.get(); }
    uint64_t sessionMs() const { return nowMs() - sessionFrom_; }

signals:
    // Simulated time went on by ms (ticks, or a wait for the key spacing).
    void advanced(uint32_t ms);
    // A user input reached the device (a key or a step).
    void input();

protected:
    void writeAutosave() override;
    void passTick() override;
    void ticksPassed(uint32_t ms) override { emit advanced(ms); }
    // The final snapshot "end".
    void beforeStop() override { takeSnapshot("end"); }

private:
    uint64_t readyAt() const;
    void restartSession();
    void takeSnapshot(const std::string& name);

    Simulator& sim_;
    int snapshots_ = 0;
    std::unique_ptr<scenario::SessionRecording> session_;
    QString sessionAutosave_;
    uint64_t sessionFrom_ = 0;  // nowMs() when the session began
};
