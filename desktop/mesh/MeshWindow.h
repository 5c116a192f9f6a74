#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

#include "desktop/oled/ViewChoices.h"
#include "mesh/Air.h"
#include "scenario/Action.h"

class ElidedLabel;
class KeyboardMonitor;
class LabButton;
class LabPopup;
class MeshMap;
class MeshPanel;
class NodeGrid;
class QLabel;
class QLineEdit;
class QMainWindow;
class RadioTimeline;
struct ViewControls;
class StepControls;

namespace scenario {
class MeshPlay;
}

// The mesh window (--mesh FILE): builds the widgets and menus and turns every click, menu command
// and device key into a signal; what happens is the controller's (MeshApp) decision. The keys, the
// page jump and the test events are for the device with the keys (a click or Tab moves them);
// pause, single steps, refresh rate, zoom, grid, PNG and recording are for the whole mesh.
class MeshWindow : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QMainWindow* window = nullptr;
        MeshPanel* panel = nullptr;
        NodeGrid* grid = nullptr;
        MeshMap* map = nullptr;
        RadioTimeline* timeline = nullptr;
        LabButton* follow = nullptr;  // the timeline keeps the newest moment in view
        QLabel* packet = nullptr;     // the transmission last clicked on the timeline
        ElidedLabel* status = nullptr;
        LabPopup* pages = nullptr;
        LabPopup* events = nullptr;
        LabPopup* zoom = nullptr;
        LabPopup* rate = nullptr;
        LabButton* gridLines = nullptr;
        LabButton* paused = nullptr;
        LabButton* record = nullptr;
        LabButton* gif = nullptr;
        QLineEdit* search = nullptr;  // a node's name: the map centres and marks it
    };

    // Builds the content and menus into window, which it owns from then on; play gives the devices
    // to show, recordingIndicator is the recorder's.
    MeshWindow(QMainWindow& window, const QString& file, scenario::MeshPlay& play, QWidget& recordingIndicator,
               QObject* parent);
    ~MeshWindow() override;

    const Controls& controls() const { return ui_; }
    // Shown, in front, with the keys.
    void show();
    // The zoom and pixel grid chosen, on every device's view (also on the views of a new mesh).
    void applyView();
    // What the view controls say; shown by the controls, whose zoom and grid every device's view takes.
    view_choices::ViewState viewState() const;
    void showViewState(const view_choices::ViewState& view);

signals:
    // The person's action for the device with the keys: a key, the page jump, a test event, RESET.
    void actionRequested(const scenario::Action& action);
    void focusRequested(uint32_t node);  // a click on a device or its map symbol
    void focusStepped(int direction);    // Tab (1) and Shift+Tab (-1)
    // A node taken on the map, moved while held, and dropped.
    void dragStarted(uint32_t node);
    void nodeDragged(uint32_t node, mesh::Position to);
    void nodeDropped(uint32_t node, mesh::Position to);
    void switchRequested(uint32_t node);  // a right click on the map
    void stepRequested(uint32_t ms);      // "+1 ms" and "+100 ms" while paused
    void nodePngRequested();              // "PNG", "Gerät mit Fokus…"
    void meshPngRequested();              // "PNG", "Alle Geräte…"
    void gifRequested();                  // "GIF" and F8
    void recordRequested();               // "Aufnahme" and F9
    void radioLogRequested();             // "Funkprotokoll speichern…"
    void searchFailed(const QString& message);  // no node of the name sought
    void told(const QString& message);          // news for the status line (a language chosen)
    void keepFrameRequested(bool keep);         // "Frame merken": the focused device's frame, compared with
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent(scenario::MeshPlay& play, QWidget& recordingIndicator);
    QWidget* buildControlRow(QWidget& recordingIndicator);
    QWidget* buildNodeRow();
    void connectPanel();
    // The name in the search field: the map centres its node and marks it.
    void seek();
    void installMenu();
    ViewControls viewControls() const;

    Controls ui_;
    StepControls* steps_ = nullptr;
    KeyboardMonitor* monitor_ = nullptr;
};
