#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

#include "desktop/oled/ViewChoices.h"
#include "scenario/Action.h"
#include "scenario/Commands.h"
#include "simulator/Names.h"

class ElidedLabel;
struct ViewControls;
class EventStack;
class GifCapture;
class KeyboardMonitor;
class LabButton;
class LabPopup;
class LabSegments;
class OLEDView;
class QLineEdit;
class QMainWindow;
class QScrollArea;
class SessionRecorder;
class Simulator;
class StepControls;

// Content size the window opens at on a screen with this visible area.
QSize launchContentSize(QSize visibleArea);

// The single device's window: builds the widgets and menus and turns every click, menu command
// and device key into a signal, whatever the person does to the device as the action it stands
// for; what happens is the controller's decision. The command buttons and menu entries come from
// the command rows and the window's command table (desktop/kit/WindowCommands). The captures'
// controls follow their state; starting and stopping them is the controller's.
class SimWindow : public QObject {
    Q_OBJECT
public:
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

    // Builds the content and menus into window, which it owns from then on. sim gives the names,
    // pages, pets and the settings the controls first show; viewPreferences: whether the view menu
    // reads and writes its stored choices.
    SimWindow(QMainWindow& window, const Simulator& sim, GifCapture& gif, SessionRecorder& recorder,
              bool viewPreferences, QObject* parent);
    ~SimWindow() override;

    const Controls& controls() const { return ui_; }
    StepControls& stepControls() { return *steps_; }

    // Sizes the window so that its content area is exactly size.
    void setContentSize(QSize size);
    // The OLED view takes the zoom and grid the controls show.
    void applyViewOptions();
    // What the view controls say; shown by the controls, whose zoom and grid the OLED view takes.
    view_choices::ViewState viewState() const;
    void showViewState(const view_choices::ViewState& view);

signals:
    // A key, MENU, event, page, command, zone, epoch or animations: what the person did to the device.
    void actionRequested(const scenario::Action& action);
    void kibbuChosen(int index);
    void optionsChanged();         // zoom, grid or pause; the OLED view already follows zoom and grid
    void screenshotRequested();    // "PNG"
    void stepRequested(uint32_t ms);  // "+1 ms" and "+100 ms" while paused
    void recordRequested();        // "Aufnahme": start or stop recording
    void gifRequested();           // "GIF": start or stop the capture
    void snapshotRequested();      // "Schnappschuss": a snapshot step in the recording
    void meshRequested();          // "Mesh öffnen…"
    void resized();
    void labelsChanged();          // a view aid or the pointer changed what the labels say
    void keptFrameChanged();
    void saved(const QString& message);
    void failed(const QString& message);  // a frame export, or an epoch out of range

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder);
    QWidget* buildSidebar(const Simulator& sim);
    QWidget* buildHardwareKeys();  // the joystick, ENTER, MENU and RESET
    QWidget* buildOptionsRow(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder);
    QWidget* buildClockRow(const Simulator& sim);
    void installMenu(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder);
    // The view aids' "Ansicht", "Frame" and "Hilfe" menus.
    void installDeveloperMenus(const Simulator& sim, bool viewPreferences);
    LabButton* button(const QString& title, qint64 tag, const std::function<void()>& clicked);
    LabButton* actionButton(const QString& title, const scenario::Action& action, qint64 tag = 0);
    LabButton* keyButton(const QString& title, names::Key key);
    // The command rows offered at place, as buttons.
    QList<QWidget*> commandButtons(scenario::CommandPlace place, qint64 tag = 0);
    LabButton* checkbox(const QString& title, bool on);
    // Zoom or grid: the view follows, then the controller hears of it.
    void viewChosen();
    // The OLED view takes view's zoom and grid.
    void showOnPanel(const view_choices::ViewState& view);
    ViewControls viewControls() const;
    // "Setzen", Return in the epoch field or a preset: the field's epoch, or the failure to read it.
    void enterTime();
    // "Testereignis…": the searchable list of the test events.
    void chooseEvent();

    Controls ui_;
    StepControls* steps_ = nullptr;
    KeyboardMonitor* monitor_ = nullptr;
};
