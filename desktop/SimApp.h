#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "desktop/Preferences.h"
#include "desktop/StatusNotice.h"
#include "scenario/Action.h"

class ElidedLabel;
class EventStack;
class GifCapture;
class SessionRecorder;
class KeyboardMonitor;
class LabButton;
class LabPopup;
class LabSegments;
class OLEDView;
class QLineEdit;
class QMainWindow;
class QScrollArea;
class QTimer;
class QWidget;
class Simulator;
class StepControls;

// Content size the window opens at on a screen with this visible area.
QSize launchContentSize(QSize visibleArea);

// The desktop controller: owns the one simulator, builds the window and turns clicks, keys,
// the timer and the stored settings into simulator calls. Widgets only paint and forward here.
class SimApp : public QObject {
    Q_OBJECT
public:
    // Steady clock in nanoseconds; tests hand in their own.
    using Clock = std::function<int64_t()>;

    // The content area's smallest size, and the size it opens at when the screen has room.
    static constexpr QSize minimumContent{1000, 700};
    static constexpr QSize preferredContent{1240, 840};

    // The controls later code needs, by the names the layout uses.
    struct Controls {
        QMainWindow* window = nullptr;
        QWidget* content = nullptr;  // the window's content area
        OLEDView* oled = nullptr;
        ElidedLabel* fitLabel = nullptr;
        ElidedLabel* status = nullptr;
        LabPopup* pages = nullptr;
        LabPopup* kibbus = nullptr;
        LabPopup* zoom = nullptr;
        LabPopup* rate = nullptr;
        LabButton* grid = nullptr;
        LabButton* paused = nullptr;
        LabButton* animate = nullptr;
        LabSegments* zone = nullptr;
        QLineEdit* utcInput = nullptr;
        ElidedLabel* clocks = nullptr;
        QWidget* clockRow = nullptr;
        QWidget* sidebar = nullptr;
        QScrollArea* eventList = nullptr;
        EventStack* events = nullptr;
        LabButton* enterButton = nullptr;
        LabButton* resetButton = nullptr;
        LabButton* gif = nullptr;
        LabButton* record = nullptr;
    };

    explicit SimApp(Clock clock = {});
    ~SimApp() override;

    // The launch steps: simulator, stored settings, window, splash, first refresh; then, unless
    // the layouts are being exported, beforeShow (a live reload replays its session there), the
    // tick timer and the shown window with the OLED focused.
    void launch(const std::function<void()>& beforeShow = {});

    const Controls& controls() const { return ui_; }
    Simulator& simulator() { return *sim_; }
    GifCapture& gifCapture() { return *gif_; }
    SessionRecorder& recorder() { return *recorder_; }

    // Sizes the window so that its content area is exactly size.
    void setContentSize(QSize size);

    void tick();
    // Refreshes the window from the simulator: render (the GIF capture sees each frame), pop-up
    // state, hidden rows, stored settings, labels, and a repaint when the frame changed.
    void sync();

    // Every action on the device goes this way: through the recorder, then a refresh.
    void perform(const scenario::Action& action);

    // Control actions; each ends with a refresh.
    void kibbuChanged();
    void pageChanged();
    void eventPressed(int event);
    void pressKey(qint64 code);  // a joystick key, ENTER or MENU by its device code
    void hardwareReset();
    void showSplash();  // "STARTANIMATION": the splash runs again
    void showPreview();  // "Preview": the message preview with a demo entry
    void optionsChanged();
    void zoneChanged();
    void setTime();
    void timePreset(qint64 epoch);
    void screenshot();
    // Writes the current frame as a 128 x 64 PNG; a failed write is reported in the status label.
    void saveScreenshot(const QString& path);
    // Paused only: simulated time moves on by ms, then the window refreshes.
    void step(uint32_t ms);

    // A failed save or entry: the status line shows it in the error colour for at least five
    // seconds or until the next successful save (reportSaved).
    void reportFailure(const QString& message);
    void reportSaved();
    // A line of news that leads the status line until replaced (empty: none), red when failure.
    void setBanner(const QString& text, bool failure);
    // Simulated time stands still while held (a new build is taking over).
    void holdTime(bool held);
    StepControls& stepControls() { return *steps_; }

signals:
    // "Mesh öffnen…": the person wants a mesh file in the mesh window.
    void meshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of sync(), in its order.
    void syncPopups();       // page, animation and zone controls follow the simulator
    void hideSpareRows();    // the clock row stays hidden and the content keeps its minimum size
    void syncLabels();       // status line, clocks and the OLED fit text
    void repaintChangedFrame();  // the OLED view repaints only when a pixel changed

    void restorePreferences();
    void storeChangedPreferences();
    void buildWindow();
    QWidget* buildSidebar();
    QWidget* buildOptionsRow();
    QWidget* buildClockRow();
    void installMenu();
    // The view aids' "Ansicht", "Frame" and "Hilfe" menus, and the pixel readout in the status line.
    void installDeveloperMenus();
    LabButton* button(const QString& title, qint64 tag, void (SimApp::*action)(qint64));
    LabButton* button(const QString& title, void (SimApp::*action)(), qint64 tag = 0);
    LabButton* checkbox(const QString& title, bool on);

    Clock clock_;
    std::unique_ptr<Simulator> sim_;
    Preferences preferences_;
    Controls ui_;
    QTimer* timer_ = nullptr;
    KeyboardMonitor* monitor_ = nullptr;
    GifCapture* gif_ = nullptr;
    StepControls* steps_ = nullptr;
    StatusNotice notice_;
    QString banner_;
    bool bannerFailure_ = false;
    SessionRecorder* recorder_ = nullptr;
    int64_t lastTick_ = 0;
    int64_t lastPaint_ = 0;
    std::array<uint8_t, 1024> lastPixels_{};
    bool savedLux_ = false;
    bool savedAnim_ = false;
    bool savedSound_ = false;
    int savedPet_ = 0;
};
