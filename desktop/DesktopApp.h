#pragma once

#include <string>

struct LiveWindow;

namespace scenario {
struct Scenario;
}

// One entry point per window mode; each runs until the window quits and returns the process's exit
// status.

// The window.
int runWindow(char* programPath);
// --record FILE: the window, already recording into target; saved when the recording stops or the
// window closes.
int runRecordingWindow(char* programPath, const std::string& target);
// --watch and a new build's takeover: the window reloads itself on every change of its sources.
int runLiveWindow(char* programPath, const LiveWindow& live);
// --layout-screenshots: the window built hidden, the layout pictures written and checked; 0 after a
// complete export, 1 when a check failed.
int runLayoutExport(char* programPath);

// Runs the replay window (--replay FILE) on file, as the caller read and checked it, until it closes.
int runReplayDesktop(char* programPath, const std::string& file, const scenario::Scenario& scenario);

// Runs the mesh window on meshFile until it quits, starting from mesh, the file as the caller read
// and checked it; with live, with live reload of the program and of the mesh file, where a new build
// taking over (live->resumeFile) starts from the handed-over session and mesh is null.
int runMeshDesktop(char* programPath, const std::string& meshFile, const scenario::Scenario* mesh,
                   const LiveWindow* live = nullptr);
