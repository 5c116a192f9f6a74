#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "desktop/capture/TickedTime.h"
#include "desktop/capture/WindowController.h"
#include "desktop/single/SettingsStore.h"
#include "desktop/single/SimWindow.h"
#include "desktop/kit/StatusNotice.h"
#include "desktop/kit/WindowClock.h"
#include "scenario/Action.h"
#include "simulator/FrontEndSession.h"

class GifCapture;
class SessionRecorder;
class QTimer;
class Simulator;
class StepControls;

// The desktop controller: owns the one simulator and its window, and turns the window's signals,
// the timer and the stored settings into simulator calls, refreshing the window after each.
class SimApp : public QObject, public WindowController {
    Q_OBJECT
public:
    using Controls = SimWindow::Controls;

    // A window for a person, or one built hidden to export the layout pictures, which neither reads
    // nor writes the stored settings and view choices.
    enum class Purpose { Window, LayoutExport };

    explicit SimApp(WindowClock clock = {}, Purpose purpose = Purpose::Window);
    ~SimApp() override;

    // The launch steps: simulator, stored settings, window, splash, first refresh; then, unless
    // the layouts are being exported, beforeShow (a live reload replays its session there), the
    // tick timer and the shown window with the OLED focused.
    void launch(const std::function<void()>& beforeShow = {});

    const Controls& controls() const { return window_->controls(); }
    Simulator& simulator() { return *sim_; }
    // The home page the device shows.
    int shownPage() const override;
    // "Aufnahme": the device restarts as after a RESET and the recorder notes what follows; stopping saves.
    void startRecording();
    void toggleRecording();
    // Live reload: the session is kept from now on (in autosavePath), starting as a recording does.
    void keepSession(const QString& autosavePath) override;
    GifCapture& gifCapture() { return *gif_; }
    SessionRecorder& recorder() { return *recorder_; }

    // Sizes the window so that its content area is exactly size.
    void setContentSize(QSize size) { window_->setContentSize(size); }

    void tick();
    // Refreshes the window from the simulator: render (the GIF capture sees each frame), pop-up
    // state, hidden rows, stored settings, labels, and a repaint when the frame changed.
    void sync();

    // Every action on the device goes this way: the device first runs on to the moment a recording
    // may note it at, then the action is done, announced (performed) and shown.
    void perform(const scenario::Action& action);

    void kibbuChanged(int index);
    // The OLED view takes the zoom and grid the controls show (set from outside, as a test does).
    void optionsChanged();
    // The view controls as one value, and shown so (a new build takes over the old one's).
    view_choices::ViewState viewState() const override { return window_->viewState(); }
    void showViewState(const view_choices::ViewState& view) override;
    void screenshot();
    // Writes the current frame as a 128 x 64 PNG; a failed write is reported in the status label.
    void saveScreenshot(const QString& path);
    // Paused only: simulated time moves on by ms, then the window refreshes.
    void step(uint32_t ms);

    // A failed save or entry: the status line shows it in the error colour for five seconds or
    // until the next news; a save that worked says what was written where (reportDone) as long.
    void reportFailure(const QString& message);
    void reportDone(const QString& message);
    // A line of news that leads the status line until replaced (empty: none), red when failure.
    void setBanner(const QString& text, bool failure) override;
    // Simulated time stands still while held (a new build is taking over).
    void holdTime(bool held) override;

    // The window as the outside drives it (live reload): one device, its pins, its frame marked
    // where it differs from the one handed over, until the next input.
    QMainWindow& mainWindow() override;
    ElidedLabel& statusLine() override;
    Recorder& sessionRecorder() override;
    void onFramePainted(std::function<void()> painted) override;
    std::vector<frame::Frame> shownFrames() override;
    int markChanges(const std::vector<frame::Frame>& before) override;
    void unmark() override;
    QString marksLast() const override;
    PixelPins pins() const override;
    void setPins(const PixelPins& pins) override;
    QStringList modeArguments() const override { return {}; }
    std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) override;
    StepControls& stepControls() { return window_->stepControls(); }

signals:
    // "Mesh öffnen…": the person wants a mesh file in the mesh window.
    void meshRequested();
    // What reached the device, for those who follow it (the recorder, the GIF capture): ms of
    // simulated time (whole ticks while steps are kept), and each action after it was done.
    void advanced(uint32_t ms);
    void performed(const scenario::Action& action);
    // The OLED view painted a frame on the screen.
    void framePainted();

private:
    // The steps of sync(), in its order.
    void syncPopups();       // page, animation and zone controls follow the simulator
    void hideSpareRows();    // the clock row stays hidden and the content keeps its minimum size
    void syncLabels();       // status line, clocks and the OLED fit text
    void repaintChangedFrame();  // the OLED view repaints only when a pixel changed

    const Controls& ui() const { return window_->controls(); }
    // Every signal of the window to the action that answers it.
    void connectWindow();
    // The recorder and the GIF capture follow what reaches the device.
    void connectCaptures();
    // Simulated time reaches the device as TickedTime hands it over, and is announced.
    void handTime(uint32_t ms);

    WindowClock clock_;
    bool exportingLayouts_;
    std::unique_ptr<Simulator> sim_;
    SettingsStore settings_;
    GifCapture* gif_ = nullptr;
    SessionRecorder* recorder_ = nullptr;
    std::unique_ptr<SimWindow> window_;  // gone before the simulator it shows
    QTimer* timer_ = nullptr;
    TickedTime time_;
    StatusNotice notice_;
    std::optional<frame::Frame> marked_;  // the frame handed over while its differences show
    StatusBanner banner_;
    FrontEndSession<int64_t> session_{nanosecondsPerMillisecond};  // lastTick, lastPaint, lastFrame
};
