#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>

class ElidedLabel;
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
// and device key into a signal; what happens is the controller's decision. The GIF and recording
// controls toggle their captures directly and follow their state.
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

signals:
    void kibbuChosen();
    void pageChosen();
    void eventPressed(int event);
    void keyPressed(qint64 code);  // a joystick key, ENTER or MENU by its device code
    void resetRequested();         // the RESET button or menu command (Ctrl+R)
    void splashRequested();        // "STARTANIMATION"
    void previewRequested();       // "Preview"
    void optionsChanged();         // zoom, grid, pause or animations
    void zoneChosen();
    void timeEntered();            // "Setzen" or Return in the epoch field
    void timePresetChosen(qint64 epoch);
    void screenshotRequested();    // "PNG"
    void stepRequested(uint32_t ms);  // "+1 ms" and "+100 ms" while paused
    void meshRequested();          // "Mesh öffnen…"
    void resized();
    void labelsChanged();          // a view aid or the pointer changed what the labels say
    void keptFrameChanged();
    void saved();
    void failed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder);
    QWidget* buildSidebar(const Simulator& sim);
    QWidget* buildOptionsRow(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder);
    QWidget* buildClockRow(const Simulator& sim);
    void installMenu(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder);
    // The view aids' "Ansicht", "Frame" and "Hilfe" menus.
    void installDeveloperMenus(const Simulator& sim, bool viewPreferences);
    LabButton* button(const QString& title, void (SimWindow::*signal)(), qint64 tag = 0);
    LabButton* button(const QString& title, qint64 tag, void (SimWindow::*signal)(qint64));
    LabButton* checkbox(const QString& title, bool on);

    Controls ui_;
    StepControls* steps_ = nullptr;
    KeyboardMonitor* monitor_ = nullptr;
};
