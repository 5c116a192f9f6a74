#pragma once

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/kit/StatusNotice.h"
#include "mesh/Air.h"
#include "scenario/Action.h"
#include "scenario/Scenario.h"
#include "scenario/write/SessionRecording.h"

class ElidedLabel;
class GifCapture;
class KeyboardMonitor;
class LabButton;
class LabPopup;
class MeshMap;
class MeshRecorder;
class NodeGrid;
class QLabel;
class QTimer;
class RadioTimeline;
class StepControls;

namespace scenario {
class MeshPlay;
}

// --mesh FILE: every device of the mesh side by side, the map and the radio timeline. The keys,
// the page jump and the test events go to the device that has the focus (a click or Tab moves it),
// through the same actions as the single window; pause, single steps, refresh rate, zoom, grid, PNG
// and recording act on the whole mesh. The mesh starts as the file's `mesh:` and `start:` say; its
// steps are for --run and --replay.
class MeshWindow : public QMainWindow {
    Q_OBJECT
public:
    // Steady clock in nanoseconds; tests hand in their own.
    using Clock = std::function<int64_t()>;

    struct Controls {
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
    };

    MeshWindow(const std::string& file, const scenario::Scenario& scenario, Clock clock = {});
    ~MeshWindow() override;

    // Shows the window and starts the clock.
    void launch();
    const Controls& controls() const { return ui_; }
    scenario::MeshPlay& play() { return *play_; }
    MeshRecorder& recorder() { return *recorder_; }
    GifCapture& gifCapture() { return *gif_; }

    void tick();
    // Every device drawn and shown, the map, the timeline and the status line brought up to date.
    void sync();

    // An action on the device that has the focus, recorded when recording.
    void perform(const scenario::Action& action);
    void focusNode(uint32_t node);
    void focusNext(int direction);
    // A node put elsewhere (the map's drop), or its radio switched off or on.
    void moveNode(uint32_t node, mesh::Position to);
    void switchNode(uint32_t node);
    // Paused only: the whole mesh moves on by ms.
    void step(uint32_t ms);

    // The focused device's frame, or every device's beside each other with its name, as a PNG.
    bool saveNodePng(const QString& path);
    bool saveMeshPng(const QString& path);
    QImage meshPicture();

    // Recording restarts the mesh from what the window shows now: positions, switched-off nodes,
    // the device with the keys; settings and clock of the device with the keys.
    void startRecording();
    void toggleRecording();

    // Live reload: the session is kept from the mesh's start on (in autosavePath); a saved mesh file
    // restarts the mesh from its `mesh:` and `start:`, the keys staying with the device of the same name.
    void keepSession(const QString& autosavePath);
    void restartFrom(const scenario::Scenario& file);
    const std::string& file() const { return file_; }
    // A line of news that leads the status line until replaced (empty: none), red when failure.
    void setBanner(const QString& text, bool failure);
    // Simulated time stands still while held (a node is dragged, a new build takes over).
    void holdTime(bool held);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildControlRow();
    QWidget* buildNodeRow();
    void installMenu();
    void restart(const mesh::MeshSetup& setup, const scenario::Start& start);
    mesh::MeshSetup currentSetup() const;
    void reportFailure(const QString& message);
    void syncStatus();
    void viewChanged();
    void showPacket(uint32_t transmission);
    void toggleGif();
    scenario::RecordedStart recordedStart(bool splash);

    std::string file_;
    scenario::Scenario scenario_;
    Clock clock_;
    std::unique_ptr<scenario::MeshPlay> play_;
    Controls ui_;
    MeshRecorder* recorder_ = nullptr;
    GifCapture* gif_ = nullptr;
    uint32_t gifNode_ = 0;  // the device a GIF capture follows: the one with the keys when it started
    StepControls* steps_ = nullptr;
    KeyboardMonitor* monitor_ = nullptr;
    QTimer* timer_ = nullptr;
    StatusNotice notice_;
    StatusBanner banner_;
    int64_t lastTick_ = 0;
    int64_t lastPaint_ = 0;
    bool held_ = false;  // a node is being dragged: the mesh's time stands still
    std::optional<uint32_t> shownPacket_;
};
