#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "desktop/capture/RecordingFiles.h"
#include "scenario/write/SessionRecording.h"

class QWidget;

// What the window's "Aufnahme" does whatever it records (one device or a mesh): a recording under
// way with its red indicator and autosave, the window's time counted in whole scenario ticks (the
// window hands them over, TickedTime), the snapshot pictures, and
// stopping: saved to the target, or where the window-modal dialog says. A stored picture that this
// recording did not write is never replaced: the snapshot takes the next free name (end-2, ...).
class Recorder : public QObject {
    Q_OBJECT
public:
    // fileStem names the proposed file and the autosave without a target ("varnel-session").
    Recorder(QWidget* window, QString fileStem, QObject* parent);
    ~Recorder() override;

    bool active() const { return recording_ != nullptr; }
    // The red "AUFNAHME" label with the elapsed simulated time; hidden while not recording.
    QLabel* indicator() const { return indicator_; }
    // Where the steps so far are kept while recording.
    const QString& autosavePath() const { return autosave_; }
    // Saves to path when the recording stops, without asking (the --record target).
    void setTarget(const QString& path) { target_ = path; }

    // Stops and saves: to the target, or where the window-modal dialog says.
    void stop();
    // The window is closing: a recording with a target is saved there; otherwise its autosave stays.
    void finish();
    // Writes the stopped recording to path (file and snapshot pictures); false after reporting a failure.
    bool save(const QString& path);

    // Live reload: besides any recording, the session since the window opened (or since what began
    // it anew) is kept in the same whole ticks, with its own autosave, so that a new build can replay
    // it to the same moment.
    bool keepsSession() const { return session_ != nullptr; }
    const scenario::SessionRecording* session() const { return session_.get(); }
    uint64_t sessionMs() const { return nowMs() - sessionFrom_; }
    // Where the session is kept, and (while one is) that file written at this moment, as a new
    // build replays it; false with the reason in problem.
    const QString& sessionAutosavePath() const { return sessionAutosave_; }
    bool writeSessionAutosave(QString* problem) const;
    // Goes on with the session file a new build has just replayed, from its text and the moment the
    // replay reached: later inputs are kept below that text, in the same file.
    void continueSession(const QString& autosavePath, const std::string& text, uint64_t replayedMs);

    // A recording or a live session notes the steps: time reaches what is recorded in whole ticks.
    bool keepsSteps() const { return active() || keepsSession(); }
    // How long what is recorded has to run on before the next step may be noted: a key's spacing,
    // as the replay takes it; none when nothing is kept or the moment has passed.
    uint32_t untilReady() const;
    // What is recorded went on by ms (whole ticks while steps are kept); counted only then.
    void passed(uint32_t ms);

signals:
    void activeChanged(bool active);
    // A user input reached what is recorded (a key or a step).
    void input();
    void failed(const QString& message);
    // Something about a save the person should read in the status line (a snapshot renamed).
    void notice(const QString& message);
    // A save or a snapshot that worked, as the status line says it.
    void done(const QString& message);

protected:
    // The recording starts now; its autosave is written at once.
    void begin(std::unique_ptr<scenario::SessionRecording> recording);

    // The window's simulated time in whole ticks. It only moves on, and every beginning (of a
    // recording, of a live session) is a moment of it, so no length measured from one can be negative.
    uint64_t nowMs() const { return nowMs_; }
    // A window that takes over a session already ms long starts its clock there.
    void clockAtLeast(uint64_t ms) { nowMs_ = std::max(nowMs_, ms); }
    uint64_t recordingMs() const { return nowMs_ - recordingFrom_; }
    // The session begins anew now (kept in autosavePath, when given); the session text starts so.
    void beginSession(std::unique_ptr<scenario::SessionRecording> session, const QString& autosavePath = {});
    // On the window's clock: the earliest moment the next step of the recording and the session may be taken at.
    uint64_t readyAt() const;
    // The input is noted in the recording and (inSession) the session, each at its own time, and
    // both are autosaved; what is recorded has run on to readyAt() before (untilReady).
    void note(const std::function<void(scenario::SessionRecording&, uint64_t ms)>& input, bool inSession = true);
    // The frame becomes a snapshot step at the present.
    void keepPicture(const std::string& name, const uint8_t* frame);
    // The recording's and the session's autosaves; why the recording's was not written, "" when it was.
    QString writeAutosave();

    // The last pictures before the recording stops.
    virtual void beforeStop() {}

    std::unique_ptr<scenario::SessionRecording> recording_;
    std::unique_ptr<scenario::SessionRecording> session_;

private:
    void showElapsed();

    uint64_t nowMs_ = 0;
    uint64_t recordingFrom_ = 0;  // nowMs_ when the recording began
    QWidget* window_;
    QString fileStem_;
    QPointer<QLabel> indicator_;  // the window owns it once it is laid out
    QString target_;
    QString autosave_;
    RecordedPictures pictures_;
    std::unique_ptr<scenario::SessionRecording> stopped_;
    uint64_t stoppedMs_ = 0;
    RecordedPictures stoppedPictures_;
    std::set<std::string> made_;  // stored pictures this recording wrote, which it may replace
    QString sessionAutosave_;
    uint64_t sessionFrom_ = 0;  // nowMs_ when the session began
};
