#pragma once

#include <memory>
#include <string>

struct LiveWindow;

namespace scenario {
struct Scenario;
}

// --mesh FILE --watch (after the toolkit is up): the mesh window, rebuilt and taken over by each new
// build, and restarted from FILE whenever it is saved. The first window starts from mesh, FILE as the
// caller read it; with live.resumeFile, a new build's window takes over from that handover, starting
// from its session (mesh is null: the file is not read again).
int runLiveMesh(const char* programPath, const std::string& file, const scenario::Scenario* mesh, const LiveWindow& live);
