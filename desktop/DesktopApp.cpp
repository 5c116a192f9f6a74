#include "desktop/DesktopApp.h"

#include "desktop/DisplayCheck.h"
#include "desktop/LayoutExport.h"
#include "desktop/LiveReload.h"
#include "desktop/LiveWindow.h"
#include "desktop/ProcessWide.h"
#include "desktop/ReplayWindow.h"
#include "desktop/SessionRecorder.h"
#include "desktop/SimApp.h"
#include "desktop/ToolkitGerman.h"
#include "runner/ScenarioRun.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QFont>
#include <QTextStream>

#include <cstdio>

int runDesktop(int argc, char** argv, bool layoutExport, const std::string& recordTarget, const std::string& replayFile,
               const LiveWindow* live) {
    renderLayouts = layoutExport;
    if (layoutExport) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // built and rendered, never put on a screen
    } else {
        // The toolkit would abort the process on a display it cannot open; say so in one line instead.
        const DisplayChoice display = chooseDisplay(currentDisplayEnvironment());
        if (display.platform.empty()) {
            std::fprintf(stderr,
                         "varnel-simulator: no display can be opened: %s. Try QT_QPA_PLATFORM=xcb with a working "
                         "DISPLAY, or a headless mode: --self-test, --bless, --layout-screenshots, --run\n",
                         display.problem.c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", display.platform.c_str());
    }
    QApplication application(argc, argv);
    installToolkitGerman(application);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    if (!replayFile.empty()) {
        const runner::LoadedScenario loaded = runner::loadScenarioFile(replayFile);
        ReplayWindow replay(replayFile, loaded.scenario);
        replay.show();
        return application.exec();
    }
    SimApp controller;
    const std::unique_ptr<LiveReload> reload = live ? makeLiveReload(controller, argv[0], *live) : nullptr;
    controller.launch(reload ? [&] { prepareLiveWindow(*reload, *live); } : std::function<void()>());
    if (layoutExport) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return exportLayoutScreenshots(controller, layoutDirectory(controller.simulator().appSlug()), out, err);
    }
    if (!recordTarget.empty()) {
        controller.recorder().setTarget(QString::fromStdString(recordTarget));
        controller.recorder().start();
    }
    return application.exec();
}
