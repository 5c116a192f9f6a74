#include "desktop/live/LiveWindow.h"

#include "desktop/live/LiveHandover.h"
#include "desktop/live/LiveReload.h"
#include "desktop/live/AppLive.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int unplayableSession = 3;

}  // namespace

std::optional<LivePlaces> livePlacesOrComplaint(const char* programPath) {
    QString problem;
    std::optional<LivePlaces> places = livePlacesOf(QString::fromLocal8Bit(programPath), &problem);
    if (!places) std::fprintf(stderr, "varnel-simulator: %s\n", problem.toLocal8Bit().constData());
    return places;
}

std::unique_ptr<LiveReload> makeLiveReload(WindowController& app, const char* programPath, const LiveWindow& live) {
    return makeLiveReload(appLive(app), programPath, live, "live-reload");
}

std::unique_ptr<LiveReload> makeLiveReload(std::unique_ptr<LiveSubject> subject, const char* programPath,
                                           const LiveWindow& live, const char* stateFolder) {
    const std::optional<LivePlaces> places = livePlacesOrComplaint(programPath);
    if (!places) std::exit(liveUsageError);
    // A window that took over keeps its session beside the handover it came from.
    const QString state = live.resumeFile.empty() ? QDir(places->buildFolder).filePath(QString::fromLatin1(stateFolder))
                                                  : QFileInfo(QString::fromStdString(live.resumeFile)).absolutePath();
    auto reload = std::make_unique<LiveReload>(std::move(subject), LiveSetup{programSources(places->sourceFolder),
                                                                             programBuildCommand(*places), places->buildFolder,
                                                                             places->program, state, places->sourceFolder});
    QObject::connect(reload.get(), &LiveReload::handedOver, reload.get(), [reloader = reload.get()] {
        reloader->releaseSuccessor();
        reloader->window().hide();
        QApplication::quit();
    });
    return reload;
}

void unplayableSessionExit() {
    std::fflush(stderr);
    std::_Exit(unplayableSession);  // before any window shows; the old window keeps the session
}

LiveHandover handoverOrExit(const LiveWindow& live) {
    QFile file(QString::fromStdString(live.resumeFile));
    QString problem;
    std::optional<LiveHandover> handover;
    if (!file.open(QIODevice::ReadOnly)) problem = file.errorString();
    else handover = readHandover(file.readAll(), &problem);
    if (!handover) {
        std::fprintf(stderr, "varnel-simulator: %s: %s\n", live.resumeFile.c_str(), problem.toLocal8Bit().constData());
        unplayableSessionExit();
    }
    return *handover;
}

void prepareLiveWindow(LiveReload& reload, const LiveWindow& live) {
    if (live.resumeFile.empty()) {
        reload.begin();
        return;
    }
    if (!reload.resume(handoverOrExit(live))) unplayableSessionExit();
}
