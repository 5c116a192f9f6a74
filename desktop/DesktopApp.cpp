#include "desktop/DesktopApp.h"

#include "desktop/DisplayCheck.h"
#include "desktop/single/LayoutExport.h"
#include "desktop/live/LiveReload.h"
#include "desktop/live/LiveWindow.h"
#include "desktop/live/MeshLive.h"
#include "desktop/mesh/MeshApp.h"
#include "desktop/kit/Language.h"
#include "desktop/kit/SaveDialog.h"
#include "desktop/ReplayWindow.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/single/SimApp.h"
#include "runner/ScenarioRun.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QFont>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// The toolkit would abort the process on a display it cannot open; say so in one line instead.
bool chooseToolkitDisplay() {
    const DisplayChoice display = chooseDisplay(currentDisplayEnvironment());
    if (display.platform.empty()) {
        std::fprintf(stderr,
                     "varnel-simulator: no display can be opened: %s. Try QT_QPA_PLATFORM=xcb with a working "
                     "DISPLAY, or a headless mode: --self-test, --bless, --layout-screenshots, --run\n",
                     display.problem.c_str());
        return false;
    }
    qputenv("QT_QPA_PLATFORM", display.platform.c_str());
    return true;
}

void applyLabLook(QApplication& application, Language language) {
    // An English window whose translation cannot be loaded stays German, with the toolkit's German.
    if (!installLanguage(application, language) && language != Language::German) installLanguage(application, Language::German);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

// The toolkit sees the program name only: the command line is ours alone.
struct ToolkitArguments {
    explicit ToolkitArguments(char* programPath) : values{programPath, nullptr} {}
    int count = 1;
    char* values[2];
};

// The application every window runs in, with the lab's texts in the chosen language and its font.
class LabApplication : private ToolkitArguments, public QApplication {
public:
    explicit LabApplication(char* programPath, std::optional<Language> language = std::nullopt)
        : ToolkitArguments(programPath), QApplication(count, values) {
        applyLabLook(*this, language.value_or(chosenLanguage(QLocale::system())));
    }
};

// A mesh from the single window's menu runs in a process of its own: the devices' statics are the
// process's, and the single window's device keeps its own.
void openMeshProcess(SimApp& controller) {
    openMeshDialog(controller.controls().window, [&controller](const QString& path) {
        const runner::LoadedScenario loaded = runner::loadScenarioFile(path.toStdString());
        if (!loaded.failures.empty()) {
            controller.reportFailure(QString::fromStdString(loaded.failures.front()));
            return;
        }
        if (!loaded.scenario.mesh) {
            controller.reportFailure(labTr("SIMULATION: %1 hat keinen mesh:-Abschnitt").arg(path));
            return;
        }
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--mesh"), path}))
            controller.reportFailure(labTr("SIMULATION: Mesh-Fenster nicht gestartet: %1").arg(path));
    });
}

}  // namespace

int runMeshDesktop(char* programPath, const std::string& meshFile, const scenario::Scenario* mesh,
                   const LiveWindow* live) {
    if (!chooseToolkitDisplay()) return 1;
    LabApplication application(programPath);
    if (live) return runLiveMesh(programPath, meshFile, mesh, *live);
    MeshApp app(meshFile, *mesh);
    app.launch();
    return application.exec();
}

int runReplayDesktop(char* programPath, const std::string& file, const scenario::Scenario& scenario) {
    if (!chooseToolkitDisplay()) return 1;
    LabApplication application(programPath);
    ReplayWindow replay(file, scenario);
    replay.show();
    return application.exec();
}

namespace {

// The single window launched (with live reload when live) and its mesh menu wired; then gives the
// controller to run, which returns the exit status.
template <typename Run>
int withSingleWindow(char* programPath, const LiveWindow* live, Run run, SimApp::Purpose purpose = SimApp::Purpose::Window) {
    // The layout pictures are the German window's, whatever the locale.
    LabApplication application(programPath, purpose == SimApp::Purpose::LayoutExport ? std::optional(Language::German)
                                                                                        : std::nullopt);
    SimApp controller({}, purpose);
    const std::unique_ptr<LiveReload> reload = live ? makeLiveReload(controller, programPath, *live) : nullptr;
    controller.launch(reload ? [&] { prepareLiveWindow(*reload, *live); } : std::function<void()>());
    QObject::connect(&controller, &SimApp::meshRequested, &controller, [&controller] { openMeshProcess(controller); });
    return run(controller);
}

int untilQuit(SimApp&) { return QApplication::exec(); }

}  // namespace

int runWindow(char* programPath) {
    if (!chooseToolkitDisplay()) return 1;
    return withSingleWindow(programPath, nullptr, untilQuit);
}

int runRecordingWindow(char* programPath, const std::string& target) {
    if (!chooseToolkitDisplay()) return 1;
    return withSingleWindow(programPath, nullptr, [&](SimApp& controller) {
        controller.recorder().setTarget(QString::fromStdString(target));
        controller.startRecording();
        return QApplication::exec();
    });
}

int runLiveWindow(char* programPath, const LiveWindow& live) {
    if (!chooseToolkitDisplay()) return 1;
    return withSingleWindow(programPath, &live, untilQuit);
}

int runLayoutExport(char* programPath) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // built and rendered, never put on a screen
    return withSingleWindow(programPath, nullptr, [](SimApp& controller) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return exportLayoutScreenshots(controller, layoutDirectory(controller.simulator().appSlug()), out, err);
    }, SimApp::Purpose::LayoutExport);
}
