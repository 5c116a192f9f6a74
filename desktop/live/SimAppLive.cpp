#include "desktop/live/SimAppLive.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/oled/FrameCompare.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/single/SimApp.h"
#include "scenario/play/Player.h"
#include "simulator/Simulator.h"

#include <QMainWindow>

#include <cstring>

QMainWindow& SimAppLive::window() { return *app_.controls().window; }
QWidget& SimAppLive::statusLine() { return *app_.controls().status; }
QWidget& SimAppLive::frameView() { return *app_.controls().oled; }
void SimAppLive::setBanner(const QString& text, bool failure) { app_.setBanner(text, failure); }
void SimAppLive::holdTime(bool held) { app_.holdTime(held); }
int SimAppLive::page() { return app_.simulator().pageIndex(); }

void SimAppLive::onInput(std::function<void()> input) {
    QObject::connect(&app_.recorder(), &SessionRecorder::input, &app_.recorder(), std::move(input));
}

void SimAppLive::keepSession(const QString& autosavePath) {
    // The session starts as a recording does, so that its replay starts from the same device.
    app_.simulator().resetPreservingSettings();
    app_.recorder().keepSession(autosavePath);
}

LiveHandover SimAppLive::handover() {
    const SimApp::Controls& ui = app_.controls();
    app_.simulator().render();
    LiveHandover handover;
    handover.session = *app_.recorder().session();
    handover.sessionMs = app_.recorder().sessionMs();
    handover.geometry = ui.window->geometry();
    handover.zoom = ui.zoom->currentIndex();
    handover.rate = ui.rate->currentIndex();
    handover.grid = ui.grid->isChecked();
    handover.paused = ui.paused->isChecked();
    handover.pins = ui.oled->pins();
    handover.frame = QByteArray(reinterpret_cast<const char*>(app_.simulator().buffer()), 1024);
    return handover;
}

QStringList SimAppLive::resumeArguments(const QString& handoverFile) const {
    return {QString::fromLatin1(liveResumeOption), handoverFile};
}

std::unique_ptr<scenario::Player> SimAppLive::player(const scenario::Scenario& session, scenario::FrameSink& sink) {
    return std::make_unique<scenario::Player>(session, sink, &app_.simulator());
}

int SimAppLive::takeOver(const LiveHandover& handover, const QString& autosavePath) {
    app_.recorder().continueSession(autosavePath, handover.session, handover.sessionMs);
    const SimApp::Controls& ui = app_.controls();
    ui.window->setGeometry(handover.geometry);
    ui.zoom->setCurrentIndex(handover.zoom);
    ui.rate->setCurrentIndex(handover.rate);
    ui.grid->setChecked(handover.grid);
    ui.paused->setChecked(handover.paused);
    ui.oled->setPins(handover.pins);
    app_.sync();  // the pop-ups follow the replayed device before the options are read
    app_.optionsChanged();

    std::array<uint8_t, 1024> old;
    std::memcpy(old.data(), handover.frame.constData(), old.size());
    const frame::Difference difference = frame::difference(old.data(), app_.simulator().buffer());
    marked_ = old;
    ui.oled->keptFrame = old;
    return difference.pixels();
}

void SimAppLive::unmark() {
    if (!marked_) return;
    if (app_.controls().oled->keptFrame == marked_) app_.controls().oled->keptFrame.reset();
    marked_.reset();
    app_.controls().oled->update();
}
