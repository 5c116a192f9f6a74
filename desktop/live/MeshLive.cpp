#include "desktop/live/MeshLive.h"

#include "desktop/live/AppLive.h"
#include "desktop/mesh/MeshApp.h"
#include "desktop/live/LiveReload.h"
#include "desktop/live/LiveWindow.h"
#include "desktop/live/MeshFileReload.h"
#include "scenario/play/Player.h"

#include <QApplication>

int runLiveMesh(const char* programPath, const std::string& file, const scenario::Scenario* mesh, const LiveWindow& live) {
    std::optional<LiveHandover> handover;
    std::optional<runner::LoadedScenario> session;
    if (!live.resumeFile.empty()) {
        handover = handoverOrExit(live);
        session = LiveReload::replayableSession(*handover);
        if (!session) unplayableSessionExit();
    }
    MeshApp app(file, session ? session->scenario : *mesh);
    const std::unique_ptr<LiveReload> reload =
        makeLiveReload(appLive(app), programPath, live, "live-reload-mesh");
    if (!handover) reload->begin();
    else if (!reload->replay(*handover, *session)) unplayableSessionExit();
    new MeshFileReload(app);  // the app owns it
    app.launch();
    return QApplication::exec();
}
