#include "desktop/single/SimApp.h"

#include "desktop/kit/Language.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"
#include "desktop/single/MenuClickHint.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/oled/PageBands.h"
#include "desktop/kit/SaveDialog.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/oled/ViewChoices.h"
#include "desktop/oled/ViewStatus.h"
#include "desktop/oled/FramePng.h"
#include "scenario/Commands.h"
#include "scenario/play/Player.h"
#include "simulator/FrontEndSession.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include <ctime>

namespace {

using view_choices::refreshRateHz;
using view_choices::tickMilliseconds;

// Seconds broken down as universal time, so the host's own zone never applies.
QString universalTime(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    char text[32] = "";
    if (gmtime_r(&t, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return QString::fromLatin1(text);
}

} // namespace

SimApp::SimApp(WindowClock clock, Purpose purpose)
    : clock_(clock ? std::move(clock) : WindowClock(steadyNanoseconds)), exportingLayouts_(purpose == Purpose::LayoutExport) {}

SimApp::~SimApp() = default;

void SimApp::launch(const std::function<void()>& beforeShow) {
    sim_ = std::make_unique<Simulator>();
    sim_->seed();
    if (!exportingLayouts_) settings_.restore(*sim_);

    lab::applyDarkLook();
    auto* mainWindow = new QMainWindow;
    gif_ = new GifCapture([this]() -> Simulator& { return *sim_; }, mainWindow, this);
    recorder_ = new SessionRecorder(*sim_, mainWindow, this);
    window_ = std::make_unique<SimWindow>(*mainWindow, *sim_, *gif_, *recorder_, !exportingLayouts_, nullptr);
    connectWindow();
    connectCaptures();
    connect(ui().oled, &OLEDView::painted, this, &SimApp::framePainted);
    // Sized once the menu bar exists, which takes its height from the window, not from the content.
    const QScreen* screen = QGuiApplication::primaryScreen();
    mainWindow->move(40, 40);
    setContentSize(launchContentSize(screen ? screen->availableGeometry().size() : SimWindow::preferredContent));

    sim_->showSplash();
    session_.restart(clock_());
    session_.forgetFrame();

    if (exportingLayouts_) {
        // Laid out like a shown window, but never put on screen.
        ui().window->setAttribute(Qt::WA_DontShowOnScreen);
        ui().window->show();
        sync();
        return;
    }
    ui().content->layout()->activate();
    if (beforeShow) beforeShow();
    session_.restart(clock_());
    sync();
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &SimApp::tick);
    timer_->start(tickMilliseconds);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        timer_->stop();
        recorder_->finish();
    });
    ui().window->show();
    ui().window->raise();
    ui().window->activateWindow();
    ui().oled->setFocus();
}

void SimApp::connectWindow() {
    SimWindow* window = window_.get();
    connect(window, &SimWindow::actionRequested, this, &SimApp::perform);
    connect(window, &SimWindow::kibbuChosen, this, &SimApp::kibbuChanged);
    connect(window, &SimWindow::optionsChanged, this, &SimApp::sync);
    connect(window, &SimWindow::screenshotRequested, this, &SimApp::screenshot);
    connect(window, &SimWindow::stepRequested, this, &SimApp::step);
    connect(window, &SimWindow::meshRequested, this, &SimApp::meshRequested);
    connect(window, &SimWindow::resized, this, &SimApp::sync);
    connect(window, &SimWindow::labelsChanged, this, &SimApp::syncLabels);
    connect(window, &SimWindow::keptFrameChanged, this, &SimApp::sync);
    connect(window, &SimWindow::saved, this, &SimApp::reportDone);
    connect(window, &SimWindow::failed, this, &SimApp::reportFailure);
}

void SimApp::connectCaptures() {
    connect(this, &SimApp::advanced, recorder_, &SessionRecorder::passed);
    connect(this, &SimApp::advanced, gif_, &GifCapture::advanced);
    connect(this, &SimApp::performed, recorder_, &SessionRecorder::performed);
    connect(recorder_, &SessionRecorder::catchUpNeeded, this, &SimApp::handTime);
    connect(recorder_, &SessionRecorder::activeChanged, this, [this](bool active) {
        if (active) time_.dropCarry();
        sync();
    });
    connect(window_.get(), &SimWindow::recordRequested, this, &SimApp::toggleRecording);
    connect(window_.get(), &SimWindow::gifRequested, gif_, &GifCapture::toggle);
    connect(window_.get(), &SimWindow::snapshotRequested, recorder_, &SessionRecorder::markSnapshot);
    connect(gif_, &GifCapture::saveFailed, this, [this](const QString& path) {
        reportFailure(labTr("SIMULATION: GIF nicht gespeichert: %1").arg(path));
    });
    connect(gif_, &GifCapture::lengthLimitReached, this, &SimApp::reportFailure);
    connect(gif_, &GifCapture::saved, this, &SimApp::reportDone);
    connect(recorder_, &SessionRecorder::done, this, &SimApp::reportDone);
    connect(recorder_, &SessionRecorder::failed, this, &SimApp::reportFailure);
    connect(recorder_, &SessionRecorder::notice, this, &SimApp::reportFailure);
}

void SimApp::tick() {
    const int64_t now = clock_();
    const uint32_t ms = session_.takeTime(now);
    // The view controls as the one value they show, not widget by widget.
    const view_choices::ViewState view = viewState();
    if (!view.paused) handTime(ms);
    if (session_.paintDue(now, refreshRateHz(view.rate))) sync();
}

void SimApp::handTime(uint32_t ms) {
    const bool inTicks = recorder_->keepsSteps();
    if (const std::optional<uint32_t> handed = time_.handOver(ms, inTicks, [this](uint32_t part) { sim_->advance(part); }))
        emit advanced(*handed);
}

void SimApp::sync() {
    sim_->render();
    gif_->rendered();
    syncPopups();
    hideSpareRows();
    if (!exportingLayouts_) settings_.storeChanged(*sim_);
    syncLabels();
    repaintChangedFrame();
}

void SimApp::syncPopups() {
    ui().pages->setCurrentIndex(sim_->pageIndex());
    ui().animate->setChecked(sim_->animations());
    ui().zone->setSelectedSegment(sim_->luxembourg() ? 0 : 1);
}

void SimApp::hideSpareRows() {
    ui().content->setMinimumSize(SimWindow::minimumContent);
    ui().clockRow->hide();
    ui().clocks->hide();
}

void SimApp::syncLabels() {
    QString status = viewStatus(*ui().oled, sim_->buffer(), QString::fromStdString(sim_->status()));
    const QString menuHint = menuClickHint(sim_->menuClicks(), viewState().paused);
    if (!menuHint.isEmpty()) status = menuHint + QStringLiteral(" | ") + status;
    notice_.show(*ui().status, status, clock_(), banner_);
    ui().clocks->setText(labTr("UTC %1 | Anzeige %2 (%3)")
                            .arg(universalTime(sim_->utc()), universalTime(sim_->local()),
                                 sim_->luxembourg() ? QStringLiteral("Europe/Luxembourg") : QStringLiteral("UTC")));
    ui().fitLabel->setText(ui().oled->fitText());
}

void SimApp::repaintChangedFrame() {
    const uint8_t* frame = sim_->buffer();
    const uint8_t changed = changedPages(session_.lastFrame.pixels.data(), frame);
    if (!session_.frameChanged(frame)) return;
    ui().oled->show(frame::copyOf(frame), changed);
}

void SimApp::perform(const scenario::Action& action) {
    // A recording notes a step no sooner than its replay can take it (after a key's spacing).
    if (const uint32_t wait = recorder_->untilReady()) handTime(wait);
    if (scenario::isReset(action)) session_.restartClock(clock_());  // the time before it is not the new device's
    scenario::perform(*sim_, action);
    emit performed(action);
    sync();
}

void SimApp::kibbuChanged(int index) {
    sim_->selectKibbu(index);
    sync();
}





int SimApp::shownPage() const { return sim_->pageIndex(); }

void SimApp::startRecording() {
    if (recorder_->active()) return;
    // A recording replays from a RESET with the settings and clock the device has now.
    const scenario::RecordedStart start = scenario::startOf(*sim_);
    sim_->resetPreservingSettings();
    recorder_->start(start);
}

void SimApp::toggleRecording() {
    if (recorder_->active()) recorder_->stop();
    else startRecording();
}

void SimApp::keepSession(const QString& autosavePath) {
    // The session starts as a recording does, so that its replay starts from the same device.
    sim_->resetPreservingSettings();
    recorder_->keepSession(autosavePath);
}



void SimApp::optionsChanged() {
    window_->applyViewOptions();
    sync();
}

void SimApp::showViewState(const view_choices::ViewState& view) {
    window_->showViewState(view);
    sync();
}




void SimApp::screenshot() {
    openSaveDialog(ui().window, QStringLiteral("%1-simulation.png").arg(sim_->appSlug()),
                   [this](const QString& path) { saveScreenshot(path); });
}

void SimApp::saveScreenshot(const QString& path) {
    const SaveNews news = saveFramePng(sim_->buffer(), path);
    news.failure ? reportFailure(news.message) : reportDone(news.message);
}

void SimApp::step(uint32_t ms) {
    if (!viewState().paused) return;
    handTime(ms);
    sync();
}

void SimApp::reportFailure(const QString& message) {
    notice_.fail(message, clock_());
    syncLabels();
}

void SimApp::reportDone(const QString& message) {
    notice_.done(message, clock_());
    syncLabels();
}

void SimApp::setBanner(const QString& text, bool failure) {
    banner_ = {text, failure};
    syncLabels();
}

void SimApp::holdTime(bool held) {
    if (!timer_) return;
    if (held) {
        timer_->stop();
        return;
    }
    session_.restartClock(clock_());  // the held time is not handed to the device afterwards
    timer_->start(tickMilliseconds);
}

QMainWindow& SimApp::mainWindow() { return *ui().window; }

ElidedLabel& SimApp::statusLine() { return *ui().status; }

Recorder& SimApp::sessionRecorder() { return *recorder_; }

void SimApp::onFramePainted(std::function<void()> painted) { connect(this, &SimApp::framePainted, this, std::move(painted)); }

std::vector<frame::Frame> SimApp::shownFrames() {
    sim_->render();
    return {frame::copyOf(sim_->buffer())};
}

int SimApp::markChanges(const std::vector<frame::Frame>& before) {
    if (before.size() != 1) return 0;
    marked_ = before.front();
    ui().oled->keptFrame = before.front();
    ui().oled->update();
    return frame::difference(before.front().data(), sim_->buffer()).pixels();
}

void SimApp::unmark() {
    if (!marked_) return;
    if (ui().oled->keptFrame == marked_) ui().oled->keptFrame.reset();  // "Frame merken" keeps its own
    marked_.reset();
    ui().oled->update();
}

QString SimApp::marksLast() const { return labTr("bis zur n\u00e4chsten Eingabe"); }

PixelPins SimApp::pins() const { return ui().oled->pins(); }

void SimApp::setPins(const PixelPins& pins) { ui().oled->setPins(pins); }

std::unique_ptr<scenario::Player> SimApp::player(const scenario::Scenario& session, scenario::FrameSink& sink) {
    return std::make_unique<scenario::Player>(session, sink, sim_.get());
}
