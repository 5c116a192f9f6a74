#include "desktop/LiveDesktop.h"

#include "desktop/DesktopApp.h"
#include "desktop/live/LiveSupervisor.h"
#include "desktop/live/LiveWindow.h"

int watchWindow(char* programPath) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    return superviseLiveWindows([&] {
        char* toolkitArguments[] = {programPath, nullptr};
        const LiveWindow live;
        return runDesktop(1, toolkitArguments, false, {}, {}, &live);
    });
}

int resumeWindow(char* programPath, const std::string& file) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    char* toolkitArguments[] = {programPath, nullptr};
    const LiveWindow live{file};
    return runDesktop(1, toolkitArguments, false, {}, {}, &live);
}
