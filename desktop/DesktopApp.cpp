#include "desktop/DesktopApp.h"

#include "desktop/LayoutExport.h"
#include "desktop/ProcessWide.h"
#include "desktop/SimApp.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QFont>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display the toolkit would abort with its own error; say what to do instead.
bool displayAvailable() {
#if defined(__linux__)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int runDesktop(int argc, char** argv, bool layoutExport) {
    renderLayouts = layoutExport;
    if (layoutExport) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // built and rendered, never put on a screen
    } else if (!displayAvailable()) {
        std::fputs("No display found: the window needs X11 or Wayland; without one use --self-test, --bless "
                   "or --layout-screenshots.\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    SimApp controller;
    controller.launch();
    if (layoutExport) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return exportLayoutScreenshots(controller, layoutDirectory(controller.simulator().appSlug()), out, err);
    }
    return application.exec();
}
