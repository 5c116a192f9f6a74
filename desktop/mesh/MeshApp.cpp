#include "desktop/mesh/MeshApp.h"

#include "desktop/kit/Language.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/SaveDialog.h"
#include "desktop/mesh/MeshPanel.h"
#include "desktop/mesh/MeshPicture.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeView.h"
#include "desktop/mesh/RadioLogSave.h"
#include "desktop/oled/FrameCompare.h"
#include "desktop/oled/PixelReadout.h"
#include "desktop/oled/ViewChoices.h"
#include "desktop/oled/FramePng.h"
#include "scenario/Commands.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/play/Player.h"
#include "scenario/write/MeshText.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QMainWindow>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

namespace {

// A snapshot name from a node's name: letters and digits kept, the rest a dash.
std::string snapshotName(const std::string& node) {
    std::string name = "end-";
    for (char c : node) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        name += kept ? c : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : '-';
    }
    return name;
}

}  // namespace

MeshApp::MeshApp(const std::string& file, const scenario::Scenario& scenario, WindowClock clock)
    : file_(file), scenario_(scenario), clock_(clock ? std::move(clock) : WindowClock(steadyNanoseconds)),
      play_(std::make_unique<scenario::MeshPlay>(*scenario_.mesh)) {
    play_->start(scenario_.start);
    lab::applyDarkLook();
    auto* mainWindow = new QMainWindow;
    gif_ = new GifCapture([this]() -> Simulator& { return play_->device(gifNode_); }, mainWindow, this);
    recorder_ = new MeshRecorder(mainWindow, this);
    window_ = std::make_unique<MeshWindow>(*mainWindow, QString::fromStdString(file), *play_, *recorder_->indicator(),
                                           nullptr);
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connectWindow();
}

MeshApp::~MeshApp() = default;

// Each of the window's requests to what answers it.
void MeshApp::connectWindow() {
    using Request = void (MeshWindow::*)();
    using NumberRequest = void (MeshWindow::*)(uint32_t);
    const std::pair<Request, void (MeshApp::*)()> requests[] = {
        {&MeshWindow::nodePngRequested, &MeshApp::askNodePng},
        {&MeshWindow::meshPngRequested, &MeshApp::askMeshPng},
        {&MeshWindow::gifRequested, &MeshApp::toggleGif},
        {&MeshWindow::recordRequested, &MeshApp::toggleRecording},
        {&MeshWindow::radioLogRequested, &MeshApp::askRadioLog},
        {&MeshWindow::closing, &MeshApp::finish},
    };
    const std::pair<NumberRequest, void (MeshApp::*)(uint32_t)> numberRequests[] = {
        {&MeshWindow::focusRequested, &MeshApp::focusNode},
        {&MeshWindow::switchRequested, &MeshApp::switchNode},
        {&MeshWindow::dragStarted, &MeshApp::nodeTaken},
        {&MeshWindow::stepRequested, &MeshApp::step},
    };
    const MeshWindow* window = window_.get();
    for (const auto& [request, answer] : requests) connect(window, request, this, answer);
    for (const auto& [request, answer] : numberRequests) connect(window, request, this, answer);
    connect(window, &MeshWindow::actionRequested, this, &MeshApp::perform);
    connect(window, &MeshWindow::focusStepped, this, &MeshApp::focusNext);
    connect(window, &MeshWindow::nodeDragged, this,
            [this](uint32_t node, mesh::Position to) { play_->mesh().move(node, to); });
    connect(window, &MeshWindow::nodeDropped, this, &MeshApp::nodeDropped);
    connect(window, &MeshWindow::searchFailed, this, &MeshApp::reportFailure);
    connect(window, &MeshWindow::told, this, &MeshApp::reportDone);
    connect(ui().grid, &NodeGrid::pointerChanged, this, &MeshApp::syncStatus);
    connect(window, &MeshWindow::keepFrameRequested, this, &MeshApp::keepFrame);
    connect(ui().grid, &NodeGrid::painted, this, &MeshApp::framePainted);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MeshApp::finish);  // Ctrl+Q closes no window first
    connect(timer_, &QTimer::timeout, this, &MeshApp::tick);
    connectCaptures();
}

// The GIF's and the recording's saves and failures go to the status line, their state to the window's checkboxes.
void MeshApp::connectCaptures() {
    connect(gif_, &GifCapture::saveFailed, this, [this](const QString& path) {
        reportFailure(labTr("SIMULATION: GIF nicht gespeichert: %1").arg(path));
    });
    connect(gif_, &GifCapture::lengthLimitReached, this, &MeshApp::reportFailure);
    connect(gif_, &GifCapture::saved, this, &MeshApp::reportDone);
    connect(recorder_, &MeshRecorder::done, this, &MeshApp::reportDone);
    for (const auto failure : {&MeshRecorder::failed, &MeshRecorder::notice})
        connect(recorder_, failure, this, &MeshApp::reportFailure);
    connect(gif_, &GifCapture::activeChanged, ui().gif, &QAbstractButton::setChecked);
    connect(recorder_, &MeshRecorder::activeChanged, ui().record, &QAbstractButton::setChecked);
}

void MeshApp::launch() {
    session_.restart(clock_());
    sync();
    timer_->start(view_choices::tickMilliseconds);
    window_->show();
}

void MeshApp::finish() {
    timer_->stop();
    recorder_->finish();
}

void MeshApp::tick() {
    const int64_t now = clock_();
    const uint32_t ms = session_.takeTime(now);
    // Paused or held (a node dragged), the time is let go; the map still paints the drag.
    const view_choices::ViewState view = viewState();
    if (!held_ && !view.paused) handTime(ms);
    if (session_.paintDue(now, view_choices::refreshRateHz(view.rate))) sync();
}

void MeshApp::sync() {
    ui().panel->refresh();
    syncStatus();
}

void MeshApp::syncStatus() {
    const mesh::Mesh& mesh = play_->mesh();
    Simulator& device = play_->device();
    QString status = labTr("Tasten: %1 \u00b7 %2 s \u00b7 %3 \u00dcbertragungen \u00b7 %4")
                         .arg(QString::fromStdString(mesh.node(play_->focus()).name))
                         .arg(mesh.nowMs() / 1000)
                         .arg(mesh.log().transmissions.size())
                         .arg(QString::fromStdString(device.status()));
    // The pixel under the pointer, read out as in the single window (and what a reload changed there).
    if (const auto hovered = ui().grid->hoveredPixel()) {
        const NodeView& view = *ui().grid->view(hovered->first);
        status = QStringLiteral("%1: %2").arg(view.name(), readoutText(view.frame().data(), hovered->second));
        if (const frame::Frame* before = view.comparedWith())
            status += QStringLiteral(" | ") + differenceText(frame::difference(before->data(), view.frame().data()));
    }
    // After F9 or RESET the device shows its start animation first, which takes the keys meanwhile.
    const QString booting = device.booting() ? labTr("Ger\u00e4t startet: Tasten gehen bis zum Ende der "
                                                              "Startanimation an sie | ")
                                             : QString();
    notice_.show(*ui().status, booting + status, clock_(), banner_);
    ui().pages->setCurrentIndex(device.pageIndex());
}

void MeshApp::keepFrame(bool keep) {
    for (uint32_t node : ui().grid->nodes()) {
        NodeView& view = *ui().grid->view(node);
        view.keptFrame = keep && node == play_->focus() ? std::optional(view.frame()) : std::nullopt;
        view.update();
    }
    syncStatus();
}

void MeshApp::reportFailure(const QString& message) {
    notice_.fail(message, clock_());
    syncStatus();
}

void MeshApp::reportDone(const QString& message) {
    notice_.done(message, clock_());
    syncStatus();
}

int MeshApp::shownPage() const { return play_->device().pageIndex(); }

void MeshApp::showViewState(const view_choices::ViewState& view) {
    window_->showViewState(view);
    sync();
}

void MeshApp::setBanner(const QString& text, bool failure) {
    banner_ = {text, failure};
    syncStatus();
}

// Time reaches the mesh at once, or in whole ticks while a recording or live session keeps steps
// (as their replay hands it); the recorder counts what was handed.
void MeshApp::handTime(uint32_t ms) {
    const auto pass = [this](uint32_t part) {
        play_->advance(part);
        gif_->advanced(part);
    };
    const std::optional<uint32_t> handed = time_.handOver(ms, recorder_->keepsSteps(), pass);
    if (handed) recorder_->passed(*handed);
}

// The mesh runs on to the moment the recording may note the next step at (a key's spacing).
void MeshApp::catchUp() {
    if (const uint32_t wait = recorder_->untilReady()) handTime(wait);
}

void MeshApp::perform(const scenario::Action& action) {
    catchUp();
    recorder_->action(action);
    play_->perform(action);
    // Time spent before a reset is not handed to the new device.
    if (scenario::isReset(action)) session_.restartClock(clock_());
    sync();
    if (gifNode_ == play_->focus()) gif_->rendered();
}

void MeshApp::apply(const NodeStep& step) {
    std::visit(
        [this](const auto& change) {
            catchUp();
            recorder_->step(scenario::meshStepText(change, *scenario_.mesh));
            play_->perform(change);
        },
        step);
}

void MeshApp::focusNode(uint32_t node) {
    if (play_->mesh().node(node).kind != mesh::NodeKind::Device || node == play_->focus()) return;
    apply(scenario::OnNode{node});
    ui().panel->nodesChanged();
    sync();
}

void MeshApp::focusNext(int direction) {
    const std::vector<uint32_t>& devices = ui().grid->nodes();
    const auto at = std::find(devices.begin(), devices.end(), play_->focus());
    const int count = int(devices.size());
    const int index = (int(at - devices.begin()) + direction + count) % count;
    focusNode(devices[index]);
}

void MeshApp::moveNode(uint32_t node, mesh::Position to) {
    apply(scenario::MoveNode{node, to});
    ui().panel->nodesChanged();
    sync();
}

void MeshApp::switchNode(uint32_t node) {
    apply(scenario::SwitchNode{node, !play_->mesh().air().isOn(node)});
    ui().panel->nodesChanged();
    sync();
}

// While a node is dragged the mesh's time stands still, so that the radio sees only where it is
// dropped, as a replay of the recorded move does.
void MeshApp::nodeTaken(uint32_t node) {
    dragFrom_ = play_->mesh().air().position(node);
    holdTime(true);
}

void MeshApp::nodeDropped(uint32_t node, mesh::Position to) {
    play_->mesh().move(node, dragFrom_);
    holdTime(false);
    moveNode(node, to);
}

void MeshApp::step(uint32_t ms) {
    if (!viewState().paused) return;
    handTime(ms);
    sync();
}

void MeshApp::holdTime(bool held) {
    held_ = held;
    if (!held) session_.restartClock(clock_());  // the held time is not handed to the mesh afterwards
}

void MeshApp::toggleGif() {
    // A capture follows the device that had the keys when it started, wherever they go meanwhile.
    if (!gif_->active()) gifNode_ = play_->focus();
    gif_->toggle();
}

void MeshApp::askNodePng() {
    const QString name = QString::fromStdString(play_->mesh().node(play_->focus()).name);
    openSaveDialog(ui().window, QStringLiteral("%1.png").arg(name), [this](const QString& path) { saveNodePng(path); });
}

void MeshApp::askMeshPng() {
    openSaveDialog(ui().window, QStringLiteral("mesh.png"), [this](const QString& path) { saveMeshPng(path); });
}

void MeshApp::askRadioLog() {
    const auto beside = [](const QString& path) { return QStringList{timelinePathBeside(path)}; };
    openSaveDialogWritingBeside(ui().window, QStringLiteral("radio-log.jsonl"), beside, [this](const QString& path) {
        const QString failure = saveRadioLog(*play_, path);
        if (failure.isEmpty()) return reportDone(labTr("SIMULATION: Funkprotokoll gespeichert: %1").arg(path));
        reportFailure(labTr("SIMULATION: Funkprotokoll nicht gespeichert: %1").arg(failure));
    });
}

bool MeshApp::saveNodePng(const QString& path) {
    Simulator& device = play_->device();
    device.render();
    const SaveNews news = saveFramePng(device.buffer(), path);
    news.failure ? reportFailure(news.message) : reportDone(news.message);
    return !news.failure;
}

bool MeshApp::saveMeshPng(const QString& path) {
    if (const QString problem = suffixProblem(path, QStringLiteral("PNG"), QStringLiteral("png")); !problem.isEmpty()) {
        reportFailure(labTr("SIMULATION: PNG nicht gespeichert: %1 (%2)").arg(path, problem));
        return false;
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && meshPicture(*ui().grid, *play_).save(&file, "PNG") && file.commit()) {
        reportDone(labTr("SIMULATION: PNG gespeichert: %1").arg(path));
        return true;
    }
    reportFailure(labTr("SIMULATION: PNG nicht gespeichert: %1 (%2)").arg(path, file.errorString()));
    return false;
}

mesh::MeshSetup MeshApp::currentSetup() const {
    mesh::MeshSetup setup = *scenario_.mesh;
    for (uint32_t node = 0; node < setup.nodes.size(); ++node) setup.nodes[node].at = play_->mesh().air().position(node);
    return setup;
}

void MeshApp::restart(const mesh::MeshSetup& setup, const scenario::Start& start) {
    ui().panel->forgetPlay();
    play_.reset();  // one mesh at a time: the devices' statics are swapped per mesh
    play_ = std::make_unique<scenario::MeshPlay>(setup);
    play_->start(start);
    ui().panel->showPlay(*play_);
}

scenario::RecordedStart MeshApp::recordedStart(bool splash) {
    scenario::RecordedStart start = scenario::startOf(play_->device());
    start.splash = splash;
    return start;
}

void MeshApp::keepSession(const QString& autosavePath) {
    recorder_->keepSession(scenario::meshSectionText(*scenario_.mesh), recordedStart(scenario_.start.splash), autosavePath);
}

void MeshApp::restartFrom(const scenario::Scenario& file) {
    const std::string focused = play_->mesh().node(play_->focus()).name;
    scenario_ = file;
    restart(*scenario_.mesh, scenario_.start);
    ui().grid->showDevicesOf(*play_);
    window_->applyView();
    if (recorder_->keepsSession())
        recorder_->keepSession(scenario::meshSectionText(*scenario_.mesh), recordedStart(scenario_.start.splash));
    for (uint32_t node : play_->devices()) {
        if (play_->mesh().node(node).name == focused) focusNode(node);
    }
    session_.restartClock(clock_());
    sync();
}

void MeshApp::startRecording() {
    const scenario::RecordedStart recorded = recordedStart(true);
    const scenario::Start start{scenario::Settings{.utc = recorded.utc, .sound = recorded.sound,
                                                   .luxembourg = recorded.luxembourg, .animations = recorded.animations},
                                true};
    const uint32_t focus = play_->focus();
    std::vector<uint32_t> off;
    for (uint32_t node = 0; node < play_->mesh().size(); ++node) {
        if (!play_->mesh().air().isOn(node)) off.push_back(node);
    }
    const mesh::MeshSetup setup = currentSetup();
    restart(setup, start);
    time_.dropCarry();  // no rest of an earlier tick is carried into the recording
    recorder_->start(scenario::meshSectionText(setup), recorded);
    if (focus != play_->focus()) apply(scenario::OnNode{focus});
    for (uint32_t node : off) apply(scenario::SwitchNode{node, false});
    session_.restartClock(clock_());
    sync();
}

// Stopping keeps what every device shows as a snapshot of its own, so that the replay checks all
// of them; the keys end where they were.
void MeshApp::toggleRecording() {
    if (!recorder_->active()) {
        startRecording();
        return;
    }
    catchUp();
    const uint32_t focus = play_->focus();
    for (uint32_t node : ui().grid->nodes()) {
        apply(scenario::OnNode{node});
        Simulator& device = play_->device();
        device.render();
        recorder_->snapshot(snapshotName(play_->mesh().node(node).name), device.buffer());
    }
    apply(scenario::OnNode{focus});
    recorder_->stop();
    sync();
}

QMainWindow& MeshApp::mainWindow() { return *ui().window; }

ElidedLabel& MeshApp::statusLine() { return *ui().status; }

Recorder& MeshApp::sessionRecorder() { return *recorder_; }

void MeshApp::onFramePainted(std::function<void()> painted) {
    connect(this, &MeshApp::framePainted, this, std::move(painted));
}

std::vector<frame::Frame> MeshApp::shownFrames() {
    std::vector<frame::Frame> frames;
    for (uint32_t node : ui().grid->nodes()) {
        Simulator& device = play_->device(node);
        device.render();
        frames.push_back(frame::copyOf(device.buffer()));
    }
    return frames;
}

// Each device's frame against the one the old build showed; a mesh file with other devices since
// has nothing to compare.
int MeshApp::markChanges(const std::vector<frame::Frame>& before) {
    const std::vector<uint32_t>& nodes = ui().grid->nodes();
    if (before.size() != nodes.size()) return 0;
    int changed = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        NodeView& view = *ui().grid->view(nodes[i]);
        changed += frame::difference(before[i].data(), view.frame().data()).pixels();
        view.reloadMarks = before[i];
        view.update();
    }
    return changed;
}

void MeshApp::unmark() {
    const NodeGrid& grid = *ui().grid;
    for (uint32_t node : grid.nodes()) {
        grid.view(node)->reloadMarks.reset();
        grid.view(node)->update();
    }
}

QString MeshApp::marksLast() const {
    return labTr("gegen den \u00fcbergebenen Moment, bis ein Ger\u00e4t weiterzeichnet");
}

QStringList MeshApp::modeArguments() const { return {QStringLiteral("--mesh"), QString::fromStdString(file_)}; }

std::unique_ptr<scenario::Player> MeshApp::player(const scenario::Scenario& session, scenario::FrameSink& sink) {
    return std::make_unique<scenario::Player>(session, sink, *play_);
}
