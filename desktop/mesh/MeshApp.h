#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "desktop/capture/TickedTime.h"
#include "desktop/capture/WindowController.h"
#include "desktop/kit/StatusNotice.h"
#include "desktop/kit/WindowClock.h"
#include "desktop/mesh/MeshWindow.h"
#include "mesh/Air.h"
#include "scenario/Action.h"
#include "scenario/MeshSteps.h"
#include "scenario/Scenario.h"
#include "scenario/write/SessionRecording.h"
#include "simulator/FrontEndSession.h"

class GifCapture;
class MeshRecorder;
class QTimer;

// The mesh window's controller: owns the mesh (started as the file's `mesh:` and `start:` say; its
// steps are for --run and --replay), its clock, recorder and GIF capture and the window, and
// answers each of the window's signals, refreshing the window after each.
class MeshApp : public QObject, public WindowController {
    Q_OBJECT
public:
    // What the person does to the mesh rather than to a device, each written as its mesh step.
    using NodeStep = std::variant<scenario::OnNode, scenario::MoveNode, scenario::SwitchNode>;
    using Controls = MeshWindow::Controls;

    // scenario is file as already read and checked (it has a mesh); the clock is the host's unless given.
    MeshApp(const std::string& file, const scenario::Scenario& scenario, WindowClock clock = {});
    ~MeshApp() override;

    // Shows the window and starts the clock.
    void launch();
    const Controls& controls() const { return window_->controls(); }
    scenario::MeshPlay& play() { return *play_; }
    // The home page the device with the keys shows.
    int shownPage() const override;
    MeshRecorder& recorder() { return *recorder_; }
    GifCapture& gifCapture() { return *gif_; }
    const std::string& file() const { return file_; }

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

    // Recording restarts the mesh from what the window shows now: positions, switched-off nodes,
    // the device with the keys; settings and clock of the device with the keys.
    void startRecording();
    void toggleRecording();

    // Live reload: the session is kept from the mesh's start on (in autosavePath); a saved mesh file
    // restarts the mesh from its `mesh:` and `start:`, the keys staying with the device of the same name.
    void keepSession(const QString& autosavePath) override;
    void restartFrom(const scenario::Scenario& file);
    // The view controls as one value, and shown so (a new build takes over the old one's).
    view_choices::ViewState viewState() const override { return window_->viewState(); }
    void showViewState(const view_choices::ViewState& view) override;
    // A line of news that leads the status line until replaced (empty: none), red when failure.
    void setBanner(const QString& text, bool failure) override;
    // Simulated time stands still while held (a node is dragged, a new build takes over).
    void holdTime(bool held) override;

    // The window as the outside drives it (live reload): its session is the mesh's (every device's
    // inputs, the map's moves and switches, the keys' moves), replayed on a new window's mesh; each
    // device's frame is marked where it changed until it draws anew (NodeView) or the next input.
    QMainWindow& mainWindow() override;
    ElidedLabel& statusLine() override;
    Recorder& sessionRecorder() override;
    void onFramePainted(std::function<void()> painted) override;
    std::vector<frame::Frame> shownFrames() override;
    int markChanges(const std::vector<frame::Frame>& before) override;
    void unmark() override;
    QString marksLast() const override;
    QStringList modeArguments() const override;
    std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) override;

signals:
    // A device's frame, or the empty grid of a mesh without devices, was painted on the screen.
    void framePainted();

private:
    const Controls& ui() const { return window_->controls(); }
    // Every signal of the window, the captures and the timer to what answers it.
    void connectWindow();
    void connectCaptures();
    // Written as its mesh step while recording, then done on the mesh.
    void apply(const NodeStep& step);
    void handTime(uint32_t ms);
    void catchUp();
    void nodeTaken(uint32_t node);
    void nodeDropped(uint32_t node, mesh::Position to);
    void toggleGif();
    void askNodePng();
    void askMeshPng();
    void askRadioLog();
    // The window closes or the program quits: a recording with a target is saved all the same.
    void finish();
    void restart(const mesh::MeshSetup& setup, const scenario::Start& start);
    mesh::MeshSetup currentSetup() const;
    scenario::RecordedStart recordedStart(bool splash);
    void reportFailure(const QString& message);
    // A save that worked: what was written where, in the status line for a few seconds.
    void reportDone(const QString& message);
    void syncStatus();
    // "Frame merken": the focused device's frame now, its changes marked from then on; off forgets it.
    void keepFrame(bool keep);

    std::string file_;
    scenario::Scenario scenario_;
    WindowClock clock_;
    std::unique_ptr<scenario::MeshPlay> play_;
    GifCapture* gif_ = nullptr;
    MeshRecorder* recorder_ = nullptr;
    std::unique_ptr<MeshWindow> window_;  // gone before the mesh it shows
    QTimer* timer_ = nullptr;
    uint32_t gifNode_ = 0;  // the device a GIF capture follows: the one with the keys when it started
    mesh::Position dragFrom_;  // where the node being dragged stood when it was taken
    bool held_ = false;  // a node is being dragged: the mesh's time stands still
    StatusNotice notice_;
    StatusBanner banner_;
    FrontEndSession<int64_t> session_{nanosecondsPerMillisecond};
    TickedTime time_;
};
