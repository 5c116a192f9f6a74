#include "desktop/live/ScenarioWatch.h"

#include "desktop/live/BuildRunner.h"
#include "desktop/live/LivePlaces.h"
#include "desktop/live/SourceWatcher.h"
#include "image/PendingFiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// The scenario files named (a folder: everything in it, so its snapshot pictures count too).
QStringList scenarioInputs(const std::vector<std::string>& paths) {
    QStringList files;
    for (const std::string& path : paths) {
        const QString name = QString::fromStdString(path);
        if (!QFileInfo(name).isDir()) {
            files << name;
            const QString pictures = QString::fromStdString(path.substr(0, path.rfind('.'))) + QStringLiteral(".snapshots");
            for (QDirIterator it(pictures, {QStringLiteral("*.png")}, QDir::Files); it.hasNext();) files << it.next();
            continue;
        }
        for (QDirIterator it(name, {QStringLiteral("*.yaml"), QStringLiteral("*.png")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
    }
    return files;
}

} // namespace

int watchScenarioRuns(char* programPath, const std::vector<std::string>& runArguments,
                      const std::vector<std::string>& paths) {
    QString problem;
    const std::optional<LivePlaces> places = livePlacesOf(QString::fromLocal8Bit(programPath), &problem);
    if (!places) {
        std::fprintf(stderr, "varnel-simulator: %s\n", problem.toLocal8Bit().constData());
        return 2;
    }
    int argc = 1;
    char* arguments[] = {programPath, nullptr};
    QCoreApplication application(argc, arguments);
    QStringList runCommand{QStringLiteral("--run")};
    for (const std::string& argument : runArguments) runCommand << QString::fromStdString(argument);

    const QStringList sources = programSources(places->sourceFolder);
    SourceWatcher watcher(sources + scenarioInputs(paths));
    // A folder plays its *.yaml files: one added, renamed or removed later changes the run.
    for (const std::string& path : paths) {
        if (QFileInfo(QString::fromStdString(path)).isDir()) watcher.watchFolder(QString::fromStdString(path), {QStringLiteral("*.yaml")});
    }
    BuildRunner builder(programBuildCommand(*places), places->buildFolder);
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // A watch that is ended ends its run, which then writes the reports of what it played. The run
    // has a process group of its own, so that a terminal's Ctrl-C reaches it once, from the watch.
    run.setChildProcessModifier([] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setpgid(0, 0);
    });
    int runs = 0;
    bool again = false;
    finishWorkOnInterrupt();
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, [&] {
        const int signal = interruptionAsked();
        if (signal == 0) return;
        interruption.stop();
        if (run.state() == QProcess::NotRunning) endAsInterrupted(signal);
        again = false;
        QObject::connect(&run, &QProcess::finished, [signal] { endAsInterrupted(signal); });
        kill(static_cast<pid_t>(run.processId()), signal);
    });
    interruption.start(50);

    const auto startRun = [&] {
        if (run.state() != QProcess::NotRunning) {
            again = true;  // the run going on ends first; then one more
            return;
        }
        again = false;
        std::printf("== Lauf %d\n", ++runs);
        std::fflush(stdout);
        run.start(places->program, runCommand);
    };
    QObject::connect(&run, &QProcess::finished, [&](int exitCode, QProcess::ExitStatus status) {
        if (interruptionAsked() != 0) return;  // the watch ends with its run
        if (status == QProcess::CrashExit) std::printf("== Lauf %d abgebrochen (Signal %d)\n", runs, exitCode);
        std::printf("== wartet auf \u00c4nderungen (Ctrl-C beendet)\n");
        std::fflush(stdout);
        if (again) startRun();
    });
    QObject::connect(&watcher, &SourceWatcher::changed, [&](const QStringList& files) {
        std::printf("== ge\u00e4ndert: %s\n", files.join(QStringLiteral(", ")).toLocal8Bit().constData());
        std::fflush(stdout);
        const bool sourceChanged = std::any_of(files.begin(), files.end(), [&](const QString& file) { return sources.contains(file); });
        if (sourceChanged) builder.request();
        else if (!builder.running()) startRun();
    });
    QObject::connect(&builder, &BuildRunner::buildFinished, [&](bool ok, double seconds, const QString& log) {
        if (!ok) {
            std::printf("== Build fehlgeschlagen nach %.1f s: %s\n%s", seconds,
                        firstBuildError(log, places->buildFolder, places->sourceFolder).toLocal8Bit().constData(), log.toLocal8Bit().constData());
            std::fflush(stdout);
            return;
        }
        std::printf("== neu gebaut in %.1f s\n", seconds);
        if (!builder.pending()) startRun();
    });
    startRun();
    return application.exec();
}
