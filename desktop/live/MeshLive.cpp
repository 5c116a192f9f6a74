#include "desktop/live/MeshLive.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/oled/FrameCompare.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/live/LiveReload.h"
#include "desktop/live/LiveWindow.h"
#include "desktop/live/MeshFileReload.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/MeshWindow.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeView.h"
#include "desktop/oled/ViewChoices.h"
#include "runner/ScenarioRun.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/play/Player.h"
#include "simulator/Simulator.h"

#include <QApplication>

#include <cstring>

QMainWindow& MeshLive::window() { return window_; }
QWidget& MeshLive::statusLine() { return *window_.controls().status; }
void MeshLive::setBanner(const QString& text, bool failure) { window_.setBanner(text, failure); }
void MeshLive::holdTime(bool held) { window_.holdTime(held); }
int MeshLive::page() { return window_.play().device().pageIndex(); }
void MeshLive::keepSession(const QString& autosavePath) { window_.keepSession(autosavePath); }

QWidget& MeshLive::frameView() {
    NodeGrid& grid = *window_.controls().grid;
    return grid.nodes().empty() ? static_cast<QWidget&>(grid) : *grid.view(grid.nodes().front());
}

void MeshLive::onInput(std::function<void()> input) {
    QObject::connect(&window_.recorder(), &MeshRecorder::input, &window_.recorder(), std::move(input));
}

LiveHandover MeshLive::handover() {
    const MeshWindow::Controls& ui = window_.controls();
    LiveHandover handover;
    handover.session = *window_.recorder().session();
    handover.sessionMs = window_.recorder().sessionMs();
    handover.geometry = window_.geometry();
    handover.zoom = ui.zoom->currentIndex();
    handover.rate = ui.rate->currentIndex();
    handover.grid = ui.gridLines->isChecked();
    handover.paused = ui.paused->isChecked();
    for (uint32_t node : ui.grid->nodes()) {
        Simulator& device = window_.play().device(node);
        device.render();
        handover.frame += QByteArray(reinterpret_cast<const char*>(device.buffer()), 1024);
    }
    return handover;
}

QStringList MeshLive::resumeArguments(const QString& handoverFile) const {
    return {QStringLiteral("--mesh"), QString::fromStdString(window_.file()), QString::fromLatin1(liveResumeOption),
            handoverFile};
}

std::unique_ptr<scenario::Player> MeshLive::player(const scenario::Scenario& session, scenario::FrameSink& sink) {
    return std::make_unique<scenario::Player>(session, sink, window_.play());
}

int MeshLive::takeOver(const LiveHandover& handover, const QString& autosavePath) {
    window_.recorder().continueSession(autosavePath, handover.session, handover.sessionMs);
    const MeshWindow::Controls& ui = window_.controls();
    window_.setGeometry(handover.geometry);
    ui.zoom->setCurrentIndex(handover.zoom);
    ui.rate->setCurrentIndex(handover.rate);
    ui.gridLines->setChecked(handover.grid);
    ui.paused->setChecked(handover.paused);
    ui.grid->setView(view_choices::zoomChoice(handover.zoom), handover.grid);
    window_.sync();
    // Each device's frame against the one the old build showed; a mesh file with other devices
    // since has nothing to compare.
    const std::vector<uint32_t>& nodes = ui.grid->nodes();
    if (qsizetype(nodes.size()) * 1024 != handover.frame.size()) return 0;
    int changed = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::array<uint8_t, 1024> old;
        std::memcpy(old.data(), handover.frame.constData() + i * 1024, old.size());
        NodeView& view = *ui.grid->view(nodes[i]);
        const frame::Difference difference = frame::difference(old.data(), view.frame().data());
        changed += difference.pixels();
        view.keptFrame = old;
        view.update();
    }
    return changed;
}

void MeshLive::unmark() {
    const NodeGrid& grid = *window_.controls().grid;
    for (uint32_t node : grid.nodes()) {
        grid.view(node)->keptFrame.reset();
        grid.view(node)->update();
    }
}

int runLiveMesh(const char* programPath, const std::string& file, const LiveWindow& live) {
    std::optional<LiveHandover> handover;
    std::optional<scenario::Scenario> session;
    if (!live.resumeFile.empty()) {
        handover = handoverOrExit(live);
        session = LiveReload::replayableSession(*handover);
        if (!session) unplayableSessionExit();
    }
    // The first window starts from the file (checked by the caller); a new build's from the session.
    const scenario::Scenario start = session ? *session : runner::loadScenarioFile(file).scenario;
    MeshWindow window(file, start);
    const std::unique_ptr<LiveReload> reload =
        makeLiveReload(std::make_unique<MeshLive>(window), programPath, live, "live-reload-mesh");
    if (!handover) reload->begin();
    else if (!reload->replay(*handover, *session)) unplayableSessionExit();
    new MeshFileReload(window);  // the window owns it
    window.launch();
    return QApplication::exec();
}
