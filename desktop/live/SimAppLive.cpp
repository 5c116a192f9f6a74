#include "desktop/live/SimAppLive.h"

#include "desktop/live/AppLive.h"
#include "desktop/single/SimApp.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/oled/FrameCompare.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/capture/SessionRecorder.h"
#include "scenario/play/Player.h"
#include "simulator/Simulator.h"

#include <cstring>

using SimAppLive = AppLive<SimApp>;

template <>
void SimAppLive::handOverFrames(LiveHandover& handover) {
    app_.simulator().render();
    handover.pins = app_.controls().oled->pins();
    handover.frame = QByteArray(reinterpret_cast<const char*>(app_.simulator().buffer()), 1024);
}

template <>
QStringList SimAppLive::resumeArguments(const QString& handoverFile) const {
    return {QString::fromLatin1(liveResumeOption), handoverFile};
}

template <>
std::unique_ptr<scenario::Player> SimAppLive::player(const scenario::Scenario& session, scenario::FrameSink& sink) {
    return std::make_unique<scenario::Player>(session, sink, &app_.simulator());
}

template <>
int SimAppLive::markChanges(const LiveHandover& handover) {
    const SimApp::Controls& ui = app_.controls();
    ui.oled->setPins(handover.pins);

    const frame::Frame old = frame::copyOf(reinterpret_cast<const uint8_t*>(handover.frame.constData()));
    const frame::Difference difference = frame::difference(old.data(), app_.simulator().buffer());
    marked_ = old;
    ui.oled->keptFrame = old;
    return difference.pixels();
}

template <>
void SimAppLive::unmark() {
    if (!marked_) return;
    if (app_.controls().oled->keptFrame == marked_) app_.controls().oled->keptFrame.reset();
    marked_.reset();
    app_.controls().oled->update();
}

template <>
QString SimAppLive::marksLast() const { return QStringLiteral("bis zur n\u00e4chsten Eingabe"); }

std::unique_ptr<LiveSubject> simAppLive(SimApp& app) { return std::make_unique<SimAppLive>(app); }
