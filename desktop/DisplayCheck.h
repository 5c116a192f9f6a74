#pragma once

#include <string>

// What the window needs from the environment to reach a display.
struct DisplayEnvironment {
    std::string platform;        // QT_QPA_PLATFORM: one platform or several separated by ';'
    std::string x11Display;      // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE
    std::string runtimeDir;      // XDG_RUNTIME_DIR, where Wayland sockets live
    std::string pluginDir;       // the toolkit's plugin folder (with platforms/ inside)
};

// The first platform whose display answers, or, when none does, what failed in one line.
struct DisplayChoice {
    std::string platform;
    std::string problem;
};

// Tries the platforms the toolkit would try, in its order (the named ones, else Wayland first in
// a Wayland session, then X11), by connecting to each display as the toolkit would, so that a
// stale DISPLAY is found before the toolkit aborts the process on it.
DisplayChoice chooseDisplay(const DisplayEnvironment& environment);

// This process's environment and the toolkit's plugin folder.
DisplayEnvironment currentDisplayEnvironment();
