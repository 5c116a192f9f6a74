#include "desktop/single/SimApp.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/single/EpochInput.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"
#include "desktop/single/MenuClickHint.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/oled/PageBands.h"
#include "desktop/oled/ProcessWide.h"
#include "desktop/kit/SaveDialog.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/oled/ViewChoices.h"
#include "desktop/oled/ViewStatus.h"
#include "image/Png.h"
#include "simulator/FrontEndSession.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <ctime>

namespace {

using view_choices::refreshRateHz;

using view_choices::tickMilliseconds;

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Seconds broken down as universal time, so the host's own zone never applies.
QString universalTime(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    char text[32] = "";
    if (gmtime_r(&t, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return QString::fromLatin1(text);
}

} // namespace

SimApp::SimApp(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyNanoseconds)) {}

SimApp::~SimApp() {
    if (model == sim_.get()) model = nullptr;
}

void SimApp::launch(const std::function<void()>& beforeShow) {
    sim_ = std::make_unique<Simulator>();
    model = sim_.get();
    sim_->seed();
    if (!renderLayouts) settings_.restore(*sim_);

    lab::applyDarkLook();
    auto* mainWindow = new QMainWindow;
    gif_ = new GifCapture([this]() -> Simulator& { return *sim_; }, mainWindow, this);
    recorder_ = new SessionRecorder(*sim_, mainWindow, this);
    window_ = std::make_unique<SimWindow>(*mainWindow, *sim_, *gif_, *recorder_, !renderLayouts, nullptr);
    connectWindow();
    // Sized once the menu bar exists, which takes its height from the window, not from the content.
    const QScreen* screen = QGuiApplication::primaryScreen();
    mainWindow->move(40, 40);
    setContentSize(launchContentSize(screen ? screen->availableGeometry().size() : SimWindow::preferredContent));

    sim_->showSplash();
    session_.restart(clock_());
    session_.forgetFrame();

    if (renderLayouts) {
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
    connect(window, &SimWindow::kibbuChosen, this, &SimApp::kibbuChanged);
    connect(window, &SimWindow::pageChosen, this, &SimApp::pageChanged);
    connect(window, &SimWindow::eventPressed, this, &SimApp::eventPressed);
    connect(window, &SimWindow::keyPressed, this, &SimApp::pressKey);
    connect(window, &SimWindow::resetRequested, this, &SimApp::hardwareReset);
    connect(window, &SimWindow::splashRequested, this, &SimApp::showSplash);
    connect(window, &SimWindow::previewRequested, this, &SimApp::showPreview);
    connect(window, &SimWindow::optionsChanged, this, &SimApp::optionsChanged);
    connect(window, &SimWindow::zoneChosen, this, &SimApp::zoneChanged);
    connect(window, &SimWindow::timeEntered, this, &SimApp::setTime);
    connect(window, &SimWindow::timePresetChosen, this, &SimApp::timePreset);
    connect(window, &SimWindow::screenshotRequested, this, &SimApp::screenshot);
    connect(window, &SimWindow::stepRequested, this, &SimApp::step);
    connect(window, &SimWindow::meshRequested, this, &SimApp::meshRequested);
    connect(window, &SimWindow::resized, this, &SimApp::sync);
    connect(window, &SimWindow::labelsChanged, this, &SimApp::syncLabels);
    connect(window, &SimWindow::keptFrameChanged, this, &SimApp::sync);
    connect(window, &SimWindow::saved, this, &SimApp::reportSaved);
    connect(window, &SimWindow::failed, this, &SimApp::reportFailure);

    connect(gif_, &GifCapture::saveFailed, this, [this](const QString& path) {
        reportFailure(QStringLiteral("SIMULATION: GIF nicht gespeichert: %1").arg(path));
    });
    connect(recorder_, &SessionRecorder::advanced, gif_, &GifCapture::advanced);
    connect(gif_, &GifCapture::lengthLimitReached, this, &SimApp::reportFailure);
    connect(recorder_, &SessionRecorder::failed, this, &SimApp::reportFailure);
    connect(recorder_, &SessionRecorder::notice, this, &SimApp::reportFailure);
    connect(recorder_, &SessionRecorder::activeChanged, this, &SimApp::sync);
}

void SimApp::tick() {
    const int64_t now = clock_();
    const uint32_t ms = session_.takeTime(now);
    if (!ui().paused->isChecked()) recorder_->advance(ms);
    if (session_.paintDue(now, refreshRateHz(ui().rate->currentIndex()))) sync();
}

void SimApp::sync() {
    sim_->render();
    gif_->rendered();
    syncPopups();
    hideSpareRows();
    if (!renderLayouts) settings_.storeChanged(*sim_);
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
    const QString menuHint = menuClickHint(sim_->menuClicks(), ui().paused->isChecked());
    if (!menuHint.isEmpty()) status = menuHint + QStringLiteral(" | ") + status;
    notice_.show(*ui().status, status, clock_(), banner_);
    ui().clocks->setText(QStringLiteral("UTC %1 | Anzeige %2 (%3)")
                            .arg(universalTime(sim_->utc()), universalTime(sim_->local()),
                                 sim_->luxembourg() ? QStringLiteral("Europe/Luxembourg") : QStringLiteral("UTC")));
    ui().fitLabel->setText(ui().oled->fitText());
}

void SimApp::repaintChangedFrame() {
    const uint8_t* frame = sim_->buffer();
    const uint8_t changed = changedPages(session_.lastPixels.data(), frame);
    if (!session_.frameChanged(frame)) return;
    ui().oled->changedPages = changed;
    ui().oled->update();
}

void SimApp::perform(const scenario::Action& action) {
    recorder_->perform(action);
    sync();
}

void SimApp::kibbuChanged() {
    sim_->selectKibbu(ui().kibbus->currentIndex());
    sync();
}

void SimApp::pageChanged() {
    perform(scenario::Page{ui().pages->currentIndex()});
}

void SimApp::eventPressed(int event) {
    perform(scenario::Event{Simulator::Event(event)});
}

void SimApp::pressKey(qint64 code) {
    perform(scenario::Keys{{uint8_t(code & 0xFF)}});
}

void SimApp::hardwareReset() {
    session_.restartClock(clock_());  // time spent before the reset is not handed to the new device
    perform(scenario::Command::Reset);
}

void SimApp::showSplash() {
    perform(scenario::Command::Splash);
}

void SimApp::showPreview() {
    perform(scenario::Command::Preview);
}

void SimApp::optionsChanged() {
    const int zoomIndex = ui().zoom->currentIndex();
    ui().oled->requestedZoom = view_choices::zoomChoice(zoomIndex);
    ui().oled->grid = ui().grid->isChecked();
    ui().oled->update();
    if (ui().animate->isChecked() != sim_->animations()) {
        perform(scenario::Settings{.animations = ui().animate->isChecked()});
    } else {
        sync();
    }
}

void SimApp::zoneChanged() {
    perform(scenario::Settings{.luxembourg = ui().zone->selectedSegment() == 0});
}

void SimApp::setTime() {
    const std::optional<uint32_t> epoch = parseEpoch(ui().utcInput->text());
    if (!epoch) {
        reportFailure(epochError);
        return;
    }
    ui().oled->setFocus();
    perform(scenario::Settings{.utc = *epoch});
}

void SimApp::timePreset(qint64 epoch) {
    ui().utcInput->setText(QString::number(epoch));
    setTime();
}

void SimApp::screenshot() {
    openSaveDialog(ui().window, QStringLiteral("%1-simulation.png").arg(sim_->appSlug()),
                   [this](const QString& path) { saveScreenshot(path); });
}

void SimApp::saveScreenshot(const QString& path) {
    std::string reason;
    if (writePng(sim_->buffer(), path.toStdString(), 1, &reason)) {
        reportSaved();
        return;
    }
    reportFailure(QStringLiteral("SIMULATION: PNG nicht gespeichert: %1 (%2)").arg(path, QString::fromStdString(reason)));
}

void SimApp::step(uint32_t ms) {
    if (!ui().paused->isChecked()) return;
    recorder_->advance(ms);  // while recording, in whole scenario ticks
    sync();
}

void SimApp::reportFailure(const QString& message) {
    notice_.fail(message, clock_());
    syncLabels();
}

void SimApp::reportSaved() {
    notice_.saved();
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
