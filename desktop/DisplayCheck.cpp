#include "desktop/DisplayCheck.h"

#include <QLibraryInfo>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> platformsToTry(const DisplayEnvironment& environment) {
    std::vector<std::string> platforms;
    if (!environment.platform.empty()) {
        const std::string& list = environment.platform;
        for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = list.find(';', start);
            const std::string platform = list.substr(start, end == std::string::npos ? end : end - start);
            if (!platform.empty()) platforms.push_back(platform);
        }
        return platforms;
    }
    if (environment.sessionType == "wayland") return {"wayland", "xcb"};
    if (!environment.waylandDisplay.empty()) return {"xcb", "wayland"};
    return {"xcb"};
}

// The X11 client library the toolkit's own X11 plugin uses, loaded only for this question.
std::string x11Problem(const std::string& display) {
    if (display.empty()) return "DISPLAY is not set";
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return "X11 needs libxcb.so.1, which is missing";
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = false;
    if (connect && hasError && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);  // also frees a failed connection
    }
    dlclose(xcb);
    return answers ? "" : "X11 display '" + display + "' cannot be opened";
}

bool unixSocketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

bool waylandPluginInstalled(const std::string& pluginDir) {
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(pluginDir + "/platforms", unreadable)) {
        if (entry.path().filename().string().rfind("libqwayland", 0) == 0) return true;
    }
    return false;
}

std::string waylandProblem(const DisplayEnvironment& environment) {
    if (!waylandPluginInstalled(environment.pluginDir)) {
        return "the Qt Wayland platform plugin is not installed (Debian: qt6-wayland)";
    }
    // The client library's own default name and folder.
    const std::string name = environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
    const std::string path = name[0] == '/' ? name : environment.runtimeDir + "/" + name;
    return unixSocketAnswers(path) ? "" : "Wayland display '" + name + "' cannot be opened";
}

} // namespace

DisplayChoice chooseDisplay(const DisplayEnvironment& environment) {
    std::string problems;
    for (const std::string& platform : platformsToTry(environment)) {
        std::string problem;
        if (platform == "xcb") problem = x11Problem(environment.x11Display);
        else if (platform.rfind("wayland", 0) == 0) problem = waylandProblem(environment);
        // Any other platform (offscreen, vnc, eglfs, ...) is the toolkit's to judge.
        if (problem.empty()) return {platform, ""};
        problems += (problems.empty() ? "" : "; ") + problem;
    }
    return {"", problems};
}

DisplayEnvironment currentDisplayEnvironment() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {variable("QT_QPA_PLATFORM"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
            variable("XDG_SESSION_TYPE"), variable("XDG_RUNTIME_DIR"),
            QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()};
}
