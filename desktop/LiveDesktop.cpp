#include "desktop/LiveDesktop.h"

#include "desktop/DesktopApp.h"
#include "desktop/LiveHandover.h"
#include "desktop/LivePlaces.h"
#include "desktop/LiveReload.h"
#include "desktop/SimApp.h"
#include "desktop/LiveSupervisor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int usageError = 2;
constexpr int unplayableSession = 3;

std::optional<LivePlaces> placesOrComplaint(const char* programPath) {
    QString problem;
    std::optional<LivePlaces> places = livePlacesOf(QString::fromLocal8Bit(programPath), &problem);
    if (!places) std::fprintf(stderr, "varnel-simulator: %s\n", problem.toLocal8Bit().constData());
    return places;
}

} // namespace

int watchWindow(char* programPath) {
    if (!placesOrComplaint(programPath)) return usageError;
    return superviseLiveWindows([&] {
        char* toolkitArguments[] = {programPath, nullptr};
        const LiveWindow live;
        return runDesktop(1, toolkitArguments, false, {}, {}, &live);
    });
}

int resumeWindow(char* programPath, const std::string& file) {
    if (!placesOrComplaint(programPath)) return usageError;
    char* toolkitArguments[] = {programPath, nullptr};
    const LiveWindow live{file};
    return runDesktop(1, toolkitArguments, false, {}, {}, &live);
}

std::unique_ptr<LiveReload> makeLiveReload(SimApp& app, const char* programPath, const LiveWindow& live) {
    const std::optional<LivePlaces> places = placesOrComplaint(programPath);
    if (!places) std::exit(usageError);
    // A window that took over keeps its session beside the handover it came from.
    const QString state = live.resumeFile.empty() ? QDir(places->buildFolder).filePath(QStringLiteral("live-reload"))
                                                  : QFileInfo(QString::fromStdString(live.resumeFile)).absolutePath();
    auto reload = std::make_unique<LiveReload>(app, LiveSetup{programSources(places->sourceFolder),
                                                              programBuildCommand(*places), places->buildFolder,
                                                              places->program, state});
    QObject::connect(reload.get(), &LiveReload::handedOver, reload.get(), [&app, reloader = reload.get()] {
        reloader->releaseSuccessor();
        app.controls().window->hide();
        QApplication::quit();
    });
    return reload;
}

void prepareLiveWindow(LiveReload& reload, const LiveWindow& live) {
    if (live.resumeFile.empty()) {
        reload.begin();
        return;
    }
    QFile file(QString::fromStdString(live.resumeFile));
    QString problem;
    std::optional<LiveHandover> handover;
    if (!file.open(QIODevice::ReadOnly)) problem = file.errorString();
    else handover = readHandover(file.readAll(), &problem);
    if (!handover) std::fprintf(stderr, "varnel-simulator: %s: %s\n", live.resumeFile.c_str(), problem.toLocal8Bit().constData());
    if (!handover || !reload.resume(*handover)) {
        std::fflush(stderr);
        std::_Exit(unplayableSession);  // before any window shows; the old window keeps the session
    }
}
