#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "desktop/oled/PixelReadout.h"
#include "desktop/oled/ViewChoices.h"
#include "frame/Frame.h"

class ElidedLabel;
class QMainWindow;
class Recorder;

namespace scenario {
class FrameSink;
class Player;
struct Scenario;
}  // namespace scenario

// What a window's controller (SimApp, MeshApp) answers to what drives the window from outside,
// live reload above all: one interface for both windows, so that nothing outside them includes
// either controller. Each answers its own way: one device or a grid of them.
class WindowController {
public:
    virtual ~WindowController() = default;

    virtual QMainWindow& mainWindow() = 0;
    virtual ElidedLabel& statusLine() = 0;
    // A line of news that leads the status line until replaced (empty: none), red when failure.
    virtual void setBanner(const QString& text, bool failure) = 0;
    // Simulated time stands still while held.
    virtual void holdTime(bool held) = 0;
    virtual Recorder& sessionRecorder() = 0;
    // The session is kept from now on (in autosavePath), starting as a recording does.
    virtual void keepSession(const QString& autosavePath) = 0;
    virtual view_choices::ViewState viewState() const = 0;
    virtual void showViewState(const view_choices::ViewState& view) = 0;
    // The home page the device with the keys shows.
    virtual int shownPage() const = 0;
    // painted runs each time the window painted a frame on the screen.
    virtual void onFramePainted(std::function<void()> painted) = 0;

    // The frames the window shows, rendered now: the device's, or every device's in grid order.
    virtual std::vector<frame::Frame> shownFrames() = 0;
    // The pixels that differ from the frames given (as shownFrames gave them) are marked on the
    // window; their number over all frames, 0 when the frames are not this window's devices.
    virtual int markChanges(const std::vector<frame::Frame>& before) = 0;
    virtual void unmark() = 0;
    // How long the marks stay, as a status line says it ("bis zur nächsten Eingabe").
    virtual QString marksLast() const = 0;
    // The pixels pinned on the panel, where the window has them.
    virtual PixelPins pins() const { return {}; }
    virtual void setPins(const PixelPins&) {}

    // The arguments that open this window's mode in a new program (the mesh file for the mesh window).
    virtual QStringList modeArguments() const = 0;
    // A player of session on the window's own device or mesh.
    virtual std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) = 0;
};
