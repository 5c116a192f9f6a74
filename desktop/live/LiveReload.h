#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>

#include "desktop/live/LiveHandover.h"
#include "desktop/live/LiveSubject.h"
#include "runner/ScenarioRun.h"

#include <memory>

class BuildRunner;
class QDockWidget;
class QMainWindow;
class QPlainTextEdit;
class WindowController;
class SourceWatcher;

// What a live window watches, how it builds and what it starts.
struct LiveSetup {
    QStringList watched;       // the files whose change starts a build
    QStringList buildCommand;  // replaceable, so tests build nothing
    QString buildFolder;       // where the build command runs
    QString program;           // the new build's program
    QString stateFolder;       // the session's autosave and the handover file
    QString sourceFolder;      // the repository, which build errors name their files relative to
};

// Live reload in a window (the single window or the mesh window, LiveSubject): a save rebuilds in
// the background; a good build starts the new program, which replays this window's session headless
// to the same simulated moment and shows itself in the same place; this window goes only once the
// new one shows its first frame. A failed build or a new program that dies leaves this window as it
// is, with the reason in the status line. A new build is always a new process: device code keeps its
// state in statics.
class LiveReload : public QObject {
    Q_OBJECT
public:
    LiveReload(WindowController& app, LiveSetup setup);
    LiveReload(std::unique_ptr<LiveSubject> subject, LiveSetup setup);
    ~LiveReload() override;

    // Before the window shows: keep the session from the start, or, for a program started to take
    // over, replay the session file the handover names and take over the window's state, going on
    // in that file (false after a report on standard error: the session cannot be played by this build).
    void begin();
    bool resume(const LiveHandover& handover);
    // The same in two parts, for a window that is built from the session it replays: the file read
    // and compiled once, as --run reads a file, then replayed.
    static std::optional<runner::LoadedScenario> replayableSession(const LiveHandover& handover);
    bool replay(const LiveHandover& handover, const runner::LoadedScenario& session);

    // A new program that shows nothing for this long is given up.
    static constexpr int startLimitMilliseconds = 60'000;

    BuildRunner& builder() { return *builder_; }
    // The window reloaded (it exists once the window is built).
    QMainWindow& window() { return subject_->window(); }
    QDockWidget* logPanel() const { return logPanel_; }
    QString buildLog() const;
    // The new program that took over, now on its own: it outlives this window.
    QProcess* releaseSuccessor();
    // Pixels the reload changed, while they are marked.
    std::optional<int> changedPixels() const { return changedPixels_; }

    // What the new program reported when it showed its first frame.
    struct Takeover {
        qint64 replayMs = 0;
        int page = 0;
        uint64_t sessionMs = 0;  // the simulated time the replay reached
        int changedPixels = 0;
    };
    const Takeover& takeover() const { return takeover_; }

signals:
    // The new program shows its first frame: this window's work is done.
    void handedOver();

private:
    void sourcesChanged(const QStringList& files);
    void buildFinished(bool ok, double seconds, const QString& log);
    void startSuccessor(double buildSeconds);
    bool writeHandover(const LiveHandover& handover, const QString& file);
    void readSuccessor();
    void successorEnded(int exitCode, QProcess::ExitStatus status);
    void inputArrived();
    void installLogPanel();
    void announceFirstFrame();
    QString sessionFile() const;

    std::unique_ptr<LiveSubject> subject_;
    LiveSetup setup_;
    SourceWatcher* watcher_;
    BuildRunner* builder_;
    QDockWidget* logPanel_ = nullptr;
    QPlainTextEdit* logText_ = nullptr;
    QPointer<QProcess> successor_;
    QByteArray successorOutput_;
    QString replayProgress_;  // "12 von 40 Eingaben", as the new program last reported it
    QElapsedTimer startClock_;
    QTimer* startLimit_;
    double buildSeconds_ = 0;
    qint64 replayMs_ = 0;
    uint64_t replayedToMs_ = 0;
    Takeover takeover_;
    bool buildFailed_ = false;
    bool resumed_ = false;
    bool announced_ = false;
    std::optional<int> changedPixels_;
};
