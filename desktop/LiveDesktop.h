#pragma once

#include <memory>
#include <string>

class LiveReload;
class SimApp;
struct LiveWindow;

// --watch: the window, rebuilt and taken over by each new build, for a program in its build folder;
// any other program is refused with exit status 2.
int watchWindow(char* programPath);

// The new build's side: take over the window handed over in file, or exit with status 3 when this
// build cannot replay its session.
int resumeWindow(char* programPath, const std::string& file);

// The window's live reload, watching the sources of the program at programPath; when a new build
// has taken over, the window closes and the new program lives on.
std::unique_ptr<LiveReload> makeLiveReload(SimApp& app, const char* programPath, const LiveWindow& live);
// Before the window shows: the first window keeps its session; a new build's window replays the
// handed-over one, or the process ends with status 3 before showing anything.
void prepareLiveWindow(LiveReload& reload, const LiveWindow& live);
