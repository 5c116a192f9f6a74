#include "desktop/LiveDesktop.h"

#include "desktop/DesktopApp.h"
#include "desktop/live/LiveSupervisor.h"
#include "desktop/live/LiveWindow.h"

int watchWindow(char* programPath) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    return superviseLiveWindows([&] {
        char* toolkitArguments[] = {programPath, nullptr};
        const LiveWindow live;
        return runDesktop(1, toolkitArguments, false, {}, &live);
    });
}

int resumeWindow(char* programPath, const std::string& file) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    char* toolkitArguments[] = {programPath, nullptr};
    const LiveWindow live{file};
    return runDesktop(1, toolkitArguments, false, {}, &live);
}

int watchMeshWindow(char* programPath, const std::string& meshFile, const scenario::Scenario& mesh) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    return superviseLiveWindows([&] {
        char* toolkitArguments[] = {programPath, nullptr};
        const LiveWindow live;
        return runMeshDesktop(1, toolkitArguments, meshFile, &mesh, &live);
    });
}

int resumeMeshWindow(char* programPath, const std::string& meshFile, const std::string& file) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    char* toolkitArguments[] = {programPath, nullptr};
    const LiveWindow live{file};
    return runMeshDesktop(1, toolkitArguments, meshFile, nullptr, &live);
}
