#include "desktop/LiveDesktop.h"

#include "desktop/DesktopApp.h"
#include "desktop/live/LiveSupervisor.h"
#include "desktop/live/LiveWindow.h"

int watchWindow(char* programPath) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    return superviseLiveWindows([&] {
        const LiveWindow live;
        return runLiveWindow(programPath, live);
    });
}

int resumeWindow(char* programPath, const std::string& file) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    const LiveWindow live{file};
    return runLiveWindow(programPath, live);
}

int watchMeshWindow(char* programPath, const std::string& meshFile, const scenario::Scenario& mesh) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    return superviseLiveWindows([&] {
        const LiveWindow live;
        return runMeshDesktop(programPath, meshFile, &mesh, &live);
    });
}

int resumeMeshWindow(char* programPath, const std::string& meshFile, const std::string& file) {
    if (!livePlacesOrComplaint(programPath)) return liveUsageError;
    const LiveWindow live{file};
    return runMeshDesktop(programPath, meshFile, nullptr, &live);
}
