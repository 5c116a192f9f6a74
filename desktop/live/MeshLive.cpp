#include "desktop/live/MeshLive.h"

#include "desktop/live/AppLive.h"
#include "desktop/mesh/MeshApp.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/oled/FrameCompare.h"
#include "desktop/live/LiveReload.h"
#include "desktop/live/LiveWindow.h"
#include "desktop/live/MeshFileReload.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeView.h"
#include "desktop/oled/ViewChoices.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/play/Player.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QMainWindow>

#include <cstring>

using MeshLive = AppLive<MeshApp>;

template <>
void MeshLive::handOverFrames(LiveHandover& handover) {
    for (uint32_t node : app_.controls().grid->nodes()) {
        Simulator& device = app_.play().device(node);
        device.render();
        handover.frame += QByteArray(reinterpret_cast<const char*>(device.buffer()), 1024);
    }
}

template <>
QStringList MeshLive::resumeArguments(const QString& handoverFile) const {
    return {QStringLiteral("--mesh"), QString::fromStdString(app_.file()), QString::fromLatin1(liveResumeOption),
            handoverFile};
}

template <>
std::unique_ptr<scenario::Player> MeshLive::player(const scenario::Scenario& session, scenario::FrameSink& sink) {
    return std::make_unique<scenario::Player>(session, sink, app_.play());
}

// Each device's frame against the one the old build showed; a mesh file with other devices since
// has nothing to compare.
template <>
int MeshLive::markChanges(const LiveHandover& handover) {
    const MeshApp::Controls& ui = app_.controls();
    const std::vector<uint32_t>& nodes = ui.grid->nodes();
    if (qsizetype(nodes.size()) * 1024 != handover.frame.size()) return 0;
    int changed = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const frame::Frame old = frame::copyOf(reinterpret_cast<const uint8_t*>(handover.frame.constData()) + i * frame::bytes);
        NodeView& view = *ui.grid->view(nodes[i]);
        const frame::Difference difference = frame::difference(old.data(), view.frame().data());
        changed += difference.pixels();
        view.keptFrame = old;
        view.update();
    }
    return changed;
}

template <>
void MeshLive::unmark() {
    const NodeGrid& grid = *app_.controls().grid;
    for (uint32_t node : grid.nodes()) {
        grid.view(node)->keptFrame.reset();
        grid.view(node)->update();
    }
}

// A device's marks go when it draws anew (NodeView), so the mesh's own traffic is never marked.
template <>
QString MeshLive::marksLast() const {
    return QStringLiteral("gegen den \u00fcbergebenen Moment, bis ein Ger\u00e4t weiterzeichnet");
}

std::unique_ptr<LiveSubject> meshLive(MeshApp& app) { return std::make_unique<MeshLive>(app); }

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
        makeLiveReload(meshLive(app), programPath, live, "live-reload-mesh");
    if (!handover) reload->begin();
    else if (!reload->replay(*handover, *session)) unplayableSessionExit();
    new MeshFileReload(app);  // the app owns it
    app.launch();
    return QApplication::exec();
}
