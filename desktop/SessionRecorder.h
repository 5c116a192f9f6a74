#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "desktop/RecordingFiles.h"
#include "scenario/SessionRecording.h"

class QWidget;
class Simulator;

// The window's "Aufnahme": turns a session into a scenario file that replays it exactly. Starting
// restarts the device as RESET does and notes the settings and clock; then every input becomes a
// step at its simulated time, and time passes in whole scenario ticks. Stopping takes the final
// snapshot "end" and saves the file with its snapshot pictures, atomically; until then the steps so
// far are kept in an autosave beside the target. A stored picture that this recording did not write
// is never replaced: the snapshot takes the next free name (end-2, end-3, ...) in the file and folder.
class SessionRecorder : public QObject {
    Q_OBJECT
public:
    SessionRecorder(Simulator& sim, QWidget* window, QObject* parent);
    ~SessionRecorder() override;

    bool active() const { return recording_ != nullptr; }
    // The red "AUFNAHME" label with the elapsed simulated time; hidden while not recording.
    QLabel* indicator() const { return indicator_; }
    // Where the steps so far are kept while recording.
    const QString& autosavePath() const { return autosave_; }

    // Saves to path when the recording stops, without asking (the --record target).
    void setTarget(const QString& path) { target_ = path; }

    void toggle();
    void start();
    // Stops and saves: to the target, or where the window-modal dialog says.
    void stop();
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
    uint64_t sessionMs() const { return elapsedMs_ - sessionFrom_; }

    // The window is closing: a recording with a target is saved there; otherwise its autosave stays.
    void finish();

    // Writes the stopped recording to path (file and snapshot pictures); false after reporting a failure.
    bool save(const QString& path);

    static QString defaultFileName();

signals:
    void activeChanged(bool active);
    // Simulated time went on by ms (ticks, or a wait for the key spacing).
    void advanced(uint32_t ms);
    void failed(const QString& message);
    // Something about a save the person should read in the status line (a snapshot renamed).
    void notice(const QString& message);
    // A user input reached the device (a key or a step).
    void input();

private:
    uint64_t readyAt() const;
    void restartSession();
    void runUntil(uint64_t ms);
    void passTicks(uint32_t ticks);
    void takeSnapshot(const std::string& name);
    void showElapsed();
    void writeAutosave();

    using Frame = RecordedFrame;

    Simulator& sim_;
    QWidget* window_;
    QPointer<QLabel> indicator_;  // the window owns it once it is laid out
    QString target_;
    QString autosave_;
    std::unique_ptr<scenario::SessionRecording> recording_;
    std::vector<std::pair<std::string, Frame>> snapshots_;
    std::unique_ptr<scenario::SessionRecording> stopped_;
    uint64_t stoppedMs_ = 0;
    std::vector<std::pair<std::string, Frame>> stoppedSnapshots_;
    std::set<std::string> madePictures_;  // stored pictures this recording wrote, which it may replace
    uint64_t elapsedMs_ = 0;
    uint32_t carryMs_ = 0;
    std::unique_ptr<scenario::SessionRecording> session_;
    QString sessionAutosave_;
    uint64_t sessionFrom_ = 0;  // elapsedMs_ when the session began
};
