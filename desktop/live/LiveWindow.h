#pragma once

#include "desktop/live/LivePlaces.h"

#include <memory>
#include <optional>
#include <string>

class LiveReload;
class LiveSubject;
class WindowController;
struct LiveHandover;

// A window with live reload (--watch); resumeFile names the handover of the window a new build
// takes over from, empty for the first window.
struct LiveWindow {
    std::string resumeFile;
};

// A program that cannot watch (not in its build folder) is refused with this exit status.
inline constexpr int liveUsageError = 2;

// Where the program at programPath was built from and into; empty, with the reason on standard
// error, for a program outside its build folder.
std::optional<LivePlaces> livePlacesOrComplaint(const char* programPath);

// The window's live reload, watching the sources of the program at programPath; when a new build
// has taken over, the window closes and the new program lives on.
std::unique_ptr<LiveReload> makeLiveReload(WindowController& app, const char* programPath, const LiveWindow& live);
// The same for any window; a first window keeps its session in the build folder's stateFolder.
std::unique_ptr<LiveReload> makeLiveReload(std::unique_ptr<LiveSubject> subject, const char* programPath,
                                           const LiveWindow& live, const char* stateFolder);
// The handover a new build's window takes over from, or the process ends with status 3.
LiveHandover handoverOrExit(const LiveWindow& live);
// The new build's window replays nothing it cannot: ends with status 3 before showing anything.
[[noreturn]] void unplayableSessionExit();
// Before the window shows: the first window keeps its session; a new build's window replays the
// handed-over one, or the process ends with status 3 before showing anything.
void prepareLiveWindow(LiveReload& reload, const LiveWindow& live);
