#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the build command in the background, one at a time: a request while a build runs asks
// for exactly one more build after it, whatever the number of requests.
class BuildRunner : public QObject {
    Q_OBJECT
public:
    // command: the program and its arguments, e.g. {"cmake", "--build", "build", "--target", "varnel-simulator"}.
    BuildRunner(QStringList command, const QString& folder, QObject* parent = nullptr);
    // A build under way is stopped and waited for: nothing it started outlives the window.
    ~BuildRunner() override;

    void request();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Another build follows the one running (or just finished).
    bool pending() const { return again_; }
    int started() const { return started_; }

signals:
    void buildStarted();
    // ok: the command exited with status 0; log: everything it printed, both channels in order.
    void buildFinished(bool ok, double seconds, const QString& log);

private:
    void begin();
    void finish();
    void stop();

    QStringList command_;
    QProcess process_;
    QElapsedTimer clock_;
    bool again_ = false;
    int started_ = 0;
};

// The first compiler or linker error of a build log as "file:line:column: message", else the
// first line that names an error, else an empty text. A compiler names the file relative to the
// folder the build ran in; given both folders, a file inside sourceFolder is named relative to it.
QString firstBuildError(const QString& log, const QString& buildFolder = {}, const QString& sourceFolder = {});
