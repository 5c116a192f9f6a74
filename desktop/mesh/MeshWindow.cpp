#include "desktop/mesh/MeshWindow.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/oled/KeyboardMonitor.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/mesh/MeshMap.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/PacketDetails.h"
#include "desktop/mesh/RadioLogSave.h"
#include "desktop/mesh/RadioTimeline.h"
#include "desktop/mesh/RowScroller.h"
#include "desktop/kit/SaveDialog.h"
#include "desktop/kit/StepControls.h"
#include "desktop/oled/ViewChoices.h"
#include "frame/Frame.h"
#include "image/Png.h"
#include "scenario/play/MeshPlay.h"
#include "scenario/write/MeshText.h"
#include "simulator/EventTable.h"
#include "simulator/FrontEndSession.h"
#include "simulator/ScriptedInput.h"
#include "simulator/Simulator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSaveFile>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {

constexpr int tickMilliseconds = 17;  // as the single window: whole milliseconds nearest 1/60 s
constexpr int pictureFactor = 2;      // the picture of all devices: each at twice its size
constexpr int pictureGap = 8;
constexpr int pictureTitle = 18;
const QString packetHint = QStringLiteral("Klick auf einen Balken im Funkverlauf zeigt das Paket.");
constexpr int leastTimelineHeight = RadioTimeline::axisHeight + 4 * RadioTimeline::rowHeight;

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(lab::font(12));
    return label;
}


LabButton* checkbox(const QString& title) {
    auto* button = new LabButton(title);
    button->setCheckbox(true);
    return button;
}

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

MeshWindow::MeshWindow(const std::string& file, const scenario::Scenario& scenario, Clock clock)
    : file_(file), scenario_(scenario), clock_(clock ? std::move(clock) : Clock(steadyNanoseconds)) {
    lab::applyDarkLook();
    play_ = std::make_unique<scenario::MeshPlay>(*scenario_.mesh);
    play_->start(scenario_.start);
    setWindowTitle(QStringLiteral("Mesh \u2014 %1 \u2014 SIMULATION").arg(QString::fromStdString(file)));
    gif_ = new GifCapture([this]() -> Simulator& { return play_->device(gifNode_); }, this, this);
    connect(gif_, &GifCapture::saveFailed, this, [this](const QString& path) {
        reportFailure(QStringLiteral("SIMULATION: GIF nicht gespeichert: %1").arg(path));
    });
    connect(gif_, &GifCapture::lengthLimitReached, this, &MeshWindow::reportFailure);
    recorder_ = new MeshRecorder(
        this,
        [this](uint32_t ms) {
            play_->advance(ms);
            gif_->advanced(ms);
        },
        this);
    connect(recorder_, &MeshRecorder::failed, this, &MeshWindow::reportFailure);
    connect(recorder_, &MeshRecorder::notice, this, &MeshWindow::reportFailure);
    buildWindow();
    installMenu();
    connect(recorder_, &MeshRecorder::activeChanged, ui_.record, &QAbstractButton::setChecked);
    connect(gif_, &GifCapture::activeChanged, ui_.gif, &QAbstractButton::setChecked);
    resize(1400, 900);
}

MeshWindow::~MeshWindow() {
    if (monitor_) qApp->removeEventFilter(monitor_);
}

void MeshWindow::launch() {
    lastTick_ = lastPaint_ = clock_();
    sync();
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &MeshWindow::tick);
    timer_->start(tickMilliseconds);
    // Ctrl+Q quits without closing the window first: a recording with a target is saved all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        timer_->stop();
        recorder_->finish();
    });
    show();
    raise();
    activateWindow();
}

void MeshWindow::buildWindow() {
    ui_.grid = new NodeGrid(*play_);
    connect(ui_.grid, &NodeGrid::nodeChosen, this, &MeshWindow::focusNode);
    ui_.map = new MeshMap;
    ui_.map->setPlay(play_.get());
    ui_.map->setToolTip(QStringLiteral("Ziehen: Knoten verschieben \u00b7 Rechtsklick: Funk aus/an \u00b7 Klick auf ein "
                                       "Ger\u00e4t: Tasten dorthin"));
    ui_.timeline = new RadioTimeline;
    ui_.timeline->setPlay(play_.get());
    connect(ui_.timeline, &RadioTimeline::transmissionChosen, this, &MeshWindow::showPacket);
    ui_.follow = checkbox(QStringLiteral("Folgen"));
    ui_.follow->setChecked(true);
    ui_.follow->setToolTip(QStringLiteral("Den neuesten Moment im Blick behalten; Verschieben schaltet es aus"));
    connect(ui_.follow, &QAbstractButton::clicked, ui_.timeline, &RadioTimeline::setFollowing);
    connect(ui_.timeline, &RadioTimeline::followingChanged, ui_.follow, &QAbstractButton::setChecked);
    ui_.packet = new QLabel(packetHint);
    ui_.packet->setWordWrap(true);
    ui_.packet->setFont(lab::font(11));

    connect(ui_.map, &MeshMap::nodeChosen, this, [this](uint32_t node) { focusNode(node); });
    connect(ui_.map, &MeshMap::switchRequested, this, &MeshWindow::switchNode);
    // While a node is dragged the mesh's time stands still, so that the radio sees only where it is
    // dropped, as a replay of the recorded move does.
    auto dragFrom = std::make_shared<mesh::Position>();
    connect(ui_.map, &MeshMap::dragStarted, this, [this, dragFrom](uint32_t node) {
        *dragFrom = play_->mesh().air().position(node);
        holdTime(true);
    });
    connect(ui_.map, &MeshMap::nodeDragged, this, [this](uint32_t node, mesh::Position to) {
        play_->mesh().move(node, to);
    });
    connect(ui_.map, &MeshMap::nodeDropped, this, [this, dragFrom](uint32_t node, mesh::Position to) {
        play_->mesh().move(node, *dragFrom);
        holdTime(false);
        moveNode(node, to);
    });

    ui_.status = new ElidedLabel(QString(), lab::font(11));
    ui_.status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* radio = new QWidget;
    auto* radioLayout = new QVBoxLayout(radio);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    radioLayout->addWidget(caption(QStringLiteral("KARTE")));
    // Of the room the map and a large mesh's timeline share, the map keeps two thirds; the timeline scrolls.
    radioLayout->addWidget(ui_.map, 2);
    radioLayout->addWidget(labRow({caption(QStringLiteral("FUNKVERLAUF")), ui_.follow}));
    radioLayout->addWidget(new RowScroller(ui_.timeline, leastTimelineHeight), 1);
    radioLayout->addWidget(ui_.packet);

    auto* main = new QWidget;
    auto* mainLayout = new QHBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(16);
    mainLayout->addWidget(ui_.grid, 3);
    mainLayout->addWidget(radio, 2);

    auto* notice = caption(QStringLiteral("SIMULATION \u00b7 keine Ger\u00e4teverbindung \u00b7 kein echter Funkverkehr"));
    QPalette orange = notice->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 159, 10));
    notice->setPalette(orange);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(notice);
    layout->addWidget(ui_.status);
    layout->addWidget(buildControlRow());
    layout->addWidget(buildNodeRow());
    layout->addWidget(main, 1);
    setCentralWidget(content);
}

QWidget* MeshWindow::buildControlRow() {
    ui_.zoom = new LabPopup(view_choices::zoomTitles());
    connect(ui_.zoom, &QComboBox::activated, this, &MeshWindow::viewChanged);
    ui_.gridLines = checkbox(QStringLiteral("Pixelraster"));
    connect(ui_.gridLines, &QAbstractButton::clicked, this, &MeshWindow::viewChanged);
    ui_.rate = new LabPopup(view_choices::rateTitles());
    ui_.rate->setCurrentIndex(view_choices::defaultRateIndex);
    ui_.paused = checkbox(QStringLiteral("Pause"));
    steps_ = new StepControls(*ui_.paused, [this](uint32_t ms) { step(ms); }, this);
    auto* png = new LabButton(QStringLiteral("PNG"));
    png->setToolTip(QStringLiteral("Bild des Ger\u00e4ts mit Fokus oder aller Ger\u00e4te"));
    connect(png, &QAbstractButton::clicked, this, [this, png] {
        QMenu menu;
        menu.addAction(QStringLiteral("Ger\u00e4t mit Fokus\u2026"), this, [this] {
            openSaveDialog(this, QStringLiteral("%1.png").arg(QString::fromStdString(play_->mesh().node(play_->focus()).name)),
                           [this](const QString& path) { saveNodePng(path); });
        });
        menu.addAction(QStringLiteral("Alle Ger\u00e4te\u2026"), this, [this] {
            openSaveDialog(this, QStringLiteral("mesh.png"), [this](const QString& path) { saveMeshPng(path); });
        });
        menu.exec(png->mapToGlobal(QPoint(0, png->height())));
    });
    ui_.record = checkbox(QStringLiteral("Aufnahme"));
    ui_.record->setToolTip(QStringLiteral("Das Mesh neu starten und als Szenario aufnehmen (F9)"));
    connect(ui_.record, &QAbstractButton::clicked, this, &MeshWindow::toggleRecording);
    ui_.gif = checkbox(QStringLiteral("GIF"));
    ui_.gif->setToolTip(QStringLiteral("Das Ger\u00e4t mit Fokus als animiertes GIF aufnehmen (F8), auf simulierter Zeit"));
    connect(ui_.gif, &QAbstractButton::clicked, this, &MeshWindow::toggleGif);
    return labRow({ui_.zoom, ui_.gridLines, ui_.rate, ui_.paused, steps_->tickButton(), steps_->longStepButton(), png,
                ui_.gif, ui_.record, recorder_->indicator()});
}

QWidget* MeshWindow::buildNodeRow() {
    QStringList pages;
    for (int i = 0; i < Simulator::pageCount(); ++i) pages << QString::fromUtf8(Simulator::pageName(i));
    ui_.pages = new LabPopup(pages);
    connect(ui_.pages, &QComboBox::activated, this, [this](int page) { perform(scenario::Page{page}); });
    QStringList events;
    for (const EventRow& entry : eventTable) events << QString::fromUtf8(entry.title);
    ui_.events = new LabPopup(events);
    connect(ui_.events, &QComboBox::activated, this,
            [this](int index) { perform(scenario::Event{eventTable[index].event}); });
    auto* reset = new LabButton(QStringLiteral("RESET"));
    connect(reset, &QAbstractButton::clicked, this, [this] { perform(scenario::Command::Reset); });
    return labRow({caption(QStringLiteral("GER\u00c4T MIT FOKUS \u2014 ANSICHT")), ui_.pages,
                caption(QStringLiteral("TESTEREIGNIS")), ui_.events, reset});
}

void MeshWindow::installMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Mesh"));
    QAction* reset = menu->addAction(QStringLiteral("RESET (Ger\u00e4t mit Fokus)"), this,
                                     [this] { perform(scenario::Command::Reset); });
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    reset->setAutoRepeat(false);
    monitor_ = new KeyboardMonitor(*this, this);
    connect(monitor_, &KeyboardMonitor::devicePressed, this, [this](uint8_t code) { perform(scenario::Keys{{code}}); });
    qApp->installEventFilter(monitor_);
    QAction* next = menu->addAction(QStringLiteral("N\u00e4chstes Ger\u00e4t"), this, [this] { focusNext(1); });
    next->setShortcut(QKeySequence(Qt::Key_Tab));
    QAction* previous = menu->addAction(QStringLiteral("Voriges Ger\u00e4t"), this, [this] { focusNext(-1); });
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Backtab));
    // Ctrl+0, as viewers fit a picture to the window: the mesh window has no 1:1 view to clash with.
    QAction* fit = menu->addAction(QStringLiteral("Karte einpassen"), ui_.map, &MeshMap::fit);
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction* gif = menu->addAction(QStringLiteral("GIF (Ger\u00e4t mit Fokus)"), this, &MeshWindow::toggleGif);
    gif->setShortcut(QKeySequence(Qt::Key_F8));
    QAction* record = menu->addAction(QStringLiteral("Aufnahme"), this, &MeshWindow::toggleRecording);
    record->setShortcut(QKeySequence(Qt::Key_F9));
    menu->addAction(QStringLiteral("Funkprotokoll speichern\u2026"), this, [this] {
        openSaveDialogWritingBeside(
            this, QStringLiteral("radio-log.jsonl"), [](const QString& path) { return QStringList{timelinePathBeside(path)}; },
            [this](const QString& path) {
                const QString failure = saveRadioLog(*play_, path);
                if (!failure.isEmpty()) reportFailure(QStringLiteral("SIMULATION: Funkprotokoll nicht gespeichert: %1").arg(failure));
            });
    });
    steps_->installMenu(*menuBar());
    QAction* close = menu->addAction(QStringLiteral("Schlie\u00dfen"), this, &QWidget::close);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    QAction* quit = menu->addAction(QStringLiteral("Beenden"), qApp, &QCoreApplication::quit);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void MeshWindow::tick() {
    const int64_t now = clock_();
    const uint32_t ms = takeWholeMilliseconds(lastTick_, now, nanosecondsPerMillisecond);
    if (!ui_.paused->isChecked() && !held_) recorder_->advance(ms);
    if (double(now - lastPaint_) / 1e9 >= 1.0 / view_choices::refreshRateHz(ui_.rate->currentIndex())) {
        lastPaint_ = now;
        sync();
    }
}

void MeshWindow::sync() {
    ui_.grid->showMesh(*play_);
    ui_.map->refresh();
    ui_.timeline->refresh();
    if (shownPacket_) showPacket(*shownPacket_);
    syncStatus();
}

void MeshWindow::syncStatus() {
    const mesh::Mesh& mesh = play_->mesh();
    Simulator& device = play_->device();
    const QString status = QStringLiteral("Tasten: %1 \u00b7 %2 s \u00b7 %3 \u00dcbertragungen \u00b7 %4")
                               .arg(QString::fromStdString(mesh.node(play_->focus()).name))
                               .arg(mesh.nowMs() / 1000)
                               .arg(mesh.log().transmissions.size())
                               .arg(QString::fromStdString(device.status()));
    notice_.show(*ui_.status, status, clock_(), banner_);
    ui_.pages->setCurrentIndex(device.pageIndex());
}

void MeshWindow::reportFailure(const QString& message) {
    notice_.fail(message, clock_());
    syncStatus();
}

void MeshWindow::viewChanged() {
    ui_.grid->setView(view_choices::zoomChoice(ui_.zoom->currentIndex()), ui_.gridLines->isChecked());
}

void MeshWindow::perform(const scenario::Action& action) {
    recorder_->action(action);
    scenario::perform(play_->device(), action);
    // Scripted MENU clicks move the device on by their own time; the mesh goes with it, as in a replay.
    if (const auto* menu = std::get_if<scenario::MenuClicks>(&action)) {
        play_->advance(scripted::menuClicksDurationMs(menu->clicks), true);
    }
    // Time spent before a reset is not handed to the new device.
    if (action == scenario::Action(scenario::Command::Reset)) lastTick_ = clock_();
    sync();
    if (gifNode_ == play_->focus()) gif_->rendered();
}

void MeshWindow::toggleGif() {
    // A capture follows the device that had the keys when it started, wherever they go meanwhile.
    if (!gif_->active()) gifNode_ = play_->focus();
    gif_->toggle();
}

void MeshWindow::focusNode(uint32_t node) {
    if (play_->mesh().node(node).kind != mesh::NodeKind::Device || node == play_->focus()) return;
    recorder_->step(scenario::meshStepText(scenario::OnNode{node}, *scenario_.mesh));
    play_->perform(scenario::OnNode{node});
    ui_.map->update();
    sync();
}

void MeshWindow::focusNext(int direction) {
    const std::vector<uint32_t>& devices = ui_.grid->nodes();
    const auto at = std::find(devices.begin(), devices.end(), play_->focus());
    const int count = int(devices.size());
    const int index = (int(at - devices.begin()) + direction + count) % count;
    focusNode(devices[index]);
}

void MeshWindow::moveNode(uint32_t node, mesh::Position to) {
    recorder_->step(scenario::meshStepText(scenario::MoveNode{node, to}, *scenario_.mesh));
    play_->perform(scenario::MoveNode{node, to});
    ui_.map->update();
    sync();
}

void MeshWindow::switchNode(uint32_t node) {
    const scenario::SwitchNode change{node, !play_->mesh().air().isOn(node)};
    recorder_->step(scenario::meshStepText(change, *scenario_.mesh));
    play_->perform(change);
    ui_.map->update();
    ui_.timeline->update();
    sync();
}

void MeshWindow::step(uint32_t ms) {
    if (!ui_.paused->isChecked()) return;
    recorder_->advance(ms);
    sync();
}

void MeshWindow::holdTime(bool held) {
    held_ = held;
    if (!held) lastTick_ = clock_();  // the held time is not handed to the mesh afterwards
}

void MeshWindow::showPacket(uint32_t transmission) {
    shownPacket_ = transmission;
    std::vector<std::string> names;
    for (uint32_t node = 0; node < play_->mesh().size(); ++node) names.push_back(play_->mesh().node(node).name);
    ui_.packet->setText(packetDetails(play_->mesh().log(), names, transmission, play_->mesh().nowMs() * 1000));
}

bool MeshWindow::saveNodePng(const QString& path) {
    Simulator& device = play_->device();
    device.render();
    std::string reason;
    if (writePng(device.buffer(), path.toStdString(), 1, &reason)) return true;
    reportFailure(QStringLiteral("SIMULATION: PNG nicht gespeichert: %1 (%2)").arg(path, QString::fromStdString(reason)));
    return false;
}

QImage MeshWindow::meshPicture() {
    const std::vector<uint32_t>& devices = ui_.grid->nodes();
    const int columns = std::max(ui_.grid->columns(), 1);
    const int rows = (int(devices.size()) + columns - 1) / columns;
    const int cellWidth = 128 * pictureFactor;
    const int cellHeight = 64 * pictureFactor + pictureTitle;
    QImage picture(pictureGap + columns * (cellWidth + pictureGap), pictureGap + rows * (cellHeight + pictureGap),
                   QImage::Format_RGB32);
    picture.fill(QColor(38, 38, 38));
    QPainter painter(&picture);
    painter.setFont(lab::font(12));
    painter.setPen(Qt::white);
    for (size_t i = 0; i < devices.size(); ++i) {
        const int x = pictureGap + int(i) % columns * (cellWidth + pictureGap);
        const int y = pictureGap + int(i) / columns * (cellHeight + pictureGap);
        Simulator& device = play_->device(devices[i]);
        device.render();
        QImage frame(128, 64, QImage::Format_RGB32);
        for (int py = 0; py < 64; ++py) {
            for (int px = 0; px < 128; ++px) {
                const bool lit = frame::lit(device.buffer(), px, py);
                frame.setPixel(px, py, lit ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
        }
        painter.drawText(QRect(x, y, cellWidth, pictureTitle), Qt::AlignCenter,
                         QString::fromStdString(play_->mesh().node(devices[i]).name));
        painter.drawImage(QRect(x, y + pictureTitle, cellWidth, 64 * pictureFactor), frame);
    }
    return picture;
}

bool MeshWindow::saveMeshPng(const QString& path) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && meshPicture().save(&file, "PNG") && file.commit()) return true;
    reportFailure(QStringLiteral("SIMULATION: PNG nicht gespeichert: %1 (%2)").arg(path, file.errorString()));
    return false;
}

mesh::MeshSetup MeshWindow::currentSetup() const {
    mesh::MeshSetup setup = *scenario_.mesh;
    for (uint32_t node = 0; node < setup.nodes.size(); ++node) setup.nodes[node].at = play_->mesh().air().position(node);
    return setup;
}

void MeshWindow::restart(const mesh::MeshSetup& setup, const scenario::Start& start) {
    ui_.map->setPlay(nullptr);
    ui_.timeline->setPlay(nullptr);
    shownPacket_.reset();
    ui_.packet->setText(packetHint);
    play_.reset();  // one mesh at a time: the devices' statics are swapped per mesh
    play_ = std::make_unique<scenario::MeshPlay>(setup);
    play_->start(start);
    ui_.map->setPlay(play_.get());
    ui_.timeline->setPlay(play_.get());
}

void MeshWindow::setBanner(const QString& text, bool failure) {
    banner_ = {text, failure};
    syncStatus();
}

scenario::RecordedStart MeshWindow::recordedStart(bool splash) {
    scenario::RecordedStart start = scenario::startOf(play_->device());
    start.splash = splash;
    return start;
}

void MeshWindow::keepSession(const QString& autosavePath) {
    recorder_->keepSession(scenario::meshSectionText(*scenario_.mesh), recordedStart(scenario_.start.splash), autosavePath);
}

void MeshWindow::restartFrom(const scenario::Scenario& file) {
    const std::string focused = play_->mesh().node(play_->focus()).name;
    scenario_ = file;
    restart(*scenario_.mesh, scenario_.start);
    ui_.grid->showDevicesOf(*play_);
    viewChanged();
    if (recorder_->keepsSession())
        recorder_->keepSession(scenario::meshSectionText(*scenario_.mesh), recordedStart(scenario_.start.splash));
    for (uint32_t node : play_->devices()) {
        if (play_->mesh().node(node).name == focused) focusNode(node);
    }
    lastTick_ = clock_();
    sync();
}

void MeshWindow::startRecording() {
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
    recorder_->start(scenario::meshSectionText(setup), recorded);
    if (focus != play_->focus()) {
        recorder_->step(scenario::meshStepText(scenario::OnNode{focus}, setup));
        play_->perform(scenario::OnNode{focus});
    }
    for (uint32_t node : off) {
        recorder_->step(scenario::meshStepText(scenario::SwitchNode{node, false}, setup));
        play_->perform(scenario::SwitchNode{node, false});
    }
    lastTick_ = clock_();
    sync();
}

// Stopping keeps what every device shows as a snapshot of its own, so that the replay checks all
// of them; the keys end where they were.
void MeshWindow::toggleRecording() {
    if (!recorder_->active()) {
        startRecording();
        return;
    }
    recorder_->catchUp();
    const uint32_t focus = play_->focus();
    for (uint32_t node : ui_.grid->nodes()) {
        recorder_->step(scenario::meshStepText(scenario::OnNode{node}, *scenario_.mesh));
        play_->perform(scenario::OnNode{node});
        Simulator& device = play_->device();
        device.render();
        recorder_->snapshot(snapshotName(play_->mesh().node(node).name), device.buffer());
    }
    recorder_->step(scenario::meshStepText(scenario::OnNode{focus}, *scenario_.mesh));
    play_->perform(scenario::OnNode{focus});
    recorder_->stop();
    sync();
}

void MeshWindow::closeEvent(QCloseEvent* event) {
    if (timer_) timer_->stop();
    recorder_->finish();
    event->accept();
}
