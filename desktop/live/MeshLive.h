#pragma once

#include <memory>
#include <string>

class LiveSubject;
class MeshApp;
struct LiveWindow;

namespace scenario {
struct Scenario;
}

// The mesh window as live reload sees it: its session is the mesh's (every device's inputs, the
// map's moves and switches, the keys' moves between devices), replayed on the new window's mesh; its
// controls are the zoom, refresh, grid and pause; each device's frame is marked where it changed.
std::unique_ptr<LiveSubject> meshLive(MeshApp& app);

// --mesh FILE --watch (after the toolkit is up): the mesh window, rebuilt and taken over by each new
// build, and restarted from FILE whenever it is saved. The first window starts from mesh, FILE as the
// caller read it; with live.resumeFile, a new build's window takes over from that handover, starting
// from its session (mesh is null: the file is not read again).
int runLiveMesh(const char* programPath, const std::string& file, const scenario::Scenario* mesh, const LiveWindow& live);
