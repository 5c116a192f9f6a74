#pragma once

#include "desktop/live/LiveSubject.h"

#include <string>

class MeshApp;

namespace scenario {
struct Scenario;
}
struct LiveWindow;

// The mesh window as live reload sees it: its session is the mesh's (every device's inputs, the
// map's moves and switches, the keys' moves between devices), replayed on the new window's mesh; its
// controls are the zoom, refresh, grid and pause; each device's frame is marked where it changed.
class MeshLive : public LiveSubject {
public:
    explicit MeshLive(MeshApp& app) : app_(app) {}

    QMainWindow& window() override;
    QWidget& statusLine() override;
    QWidget& frameView() override;
    void setBanner(const QString& text, bool failure) override;
    void holdTime(bool held) override;
    void onInput(std::function<void()> input) override;
    void keepSession(const QString& autosavePath) override;
    LiveHandover handover() override;
    QStringList resumeArguments(const QString& handoverFile) const override;
    std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) override;
    int takeOver(const LiveHandover& handover, const QString& autosavePath) override;
    void unmark() override;
    int page() override;

private:
    MeshApp& app_;
};

// --mesh FILE --watch (after the toolkit is up): the mesh window, rebuilt and taken over by each new
// build, and restarted from FILE whenever it is saved. The first window starts from mesh, FILE as the
// caller read it; with live.resumeFile, a new build's window takes over from that handover, starting
// from its session (mesh is null: the file is not read again).
int runLiveMesh(const char* programPath, const std::string& file, const scenario::Scenario* mesh, const LiveWindow& live);
