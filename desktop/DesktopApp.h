#pragma once

#include <string>

struct LiveWindow;

namespace scenario {
struct Scenario;
}

// Runs the desktop window until it quits and returns the process exit status.
// With layoutExport the window is built hidden, the layout pictures are written and
// checked, and the status is 0 after a complete export or 1 when a check failed.
// With a recordTarget the window opens recording a session and saves it there when the
// recording stops or the window closes.
// With live, the window reloads itself on every change of its sources.
int runDesktop(char* programPath, bool layoutExport, const std::string& recordTarget = {},
               const LiveWindow* live = nullptr);

// Runs the replay window (--replay FILE) on file, as the caller read and checked it, until it closes.
int runReplayDesktop(char* programPath, const std::string& file, const scenario::Scenario& scenario);

// Runs the mesh window on meshFile until it quits, starting from mesh, the file as the caller read
// and checked it; with live, with live reload of the program and of the mesh file, where a new build
// taking over (live->resumeFile) starts from the handed-over session and mesh is null.
int runMeshDesktop(char* programPath, const std::string& meshFile, const scenario::Scenario* mesh,
                   const LiveWindow* live = nullptr);
