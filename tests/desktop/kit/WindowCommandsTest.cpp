#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/mesh/MeshTestSupport.h"

#include "desktop/kit/ShortcutHelp.h"
#include "desktop/kit/WindowCommands.h"
#include "desktop/oled/EventPicker.h"
#include "desktop/oled/KeyboardMonitor.h"
#include "simulator/EventTable.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

bool holds(const QMenu& menu, const QAction* action) {
    for (const QAction* item : menu.actions()) {
        if (item == action || (item->menu() && holds(*item->menu(), action))) return true;
    }
    return false;
}

// The menu bar's menu an action sits in, directly or in a submenu.
QString topMenuOf(const QAction* action, const QMenuBar& bar) {
    for (const QAction* top : bar.actions()) {
        if (top->menu() && holds(*top->menu(), action)) return top->menu()->title();
    }
    return QString();
}

QList<QAction*> actionsWithShortcuts(const QMenuBar& bar) {
    QList<QAction*> result;
    for (QAction* action : bar.findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty()) result << action;
    }
    return result;
}

}  // namespace

// The window command table against what both windows build from it: every row a window offers is a
// command in the row's menu with the row's title and shortcut, listed in the shortcut help; no
// window has a shortcut that is not a row's, nor one key twice (the toolkit would then do neither).
class WindowCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

    static void holdsTheTable(const QMenuBar& bar, WindowKind window, const QString& mainMenu) {
        const QString help = shortcutHelpText(bar, deviceKeyHelp());
        const QStringList lines = help.split('\n');
        const auto menuTitle = [&](WindowMenu menu) {
            switch (menu) {
            case WindowMenu::Main: return mainMenu;
            case WindowMenu::Time: return QStringLiteral("Zeit");
            case WindowMenu::View: return QStringLiteral("Ansicht");
            case WindowMenu::Frame: return QStringLiteral("Frame");
            case WindowMenu::Live: return QStringLiteral("Live");
            case WindowMenu::Help: return QStringLiteral("Hilfe");
            case WindowMenu::None: break;
            }
            return QString();
        };
        for (const WindowCommandRow& row : windowCommands()) {
            // Live reload's menu comes with --watch only (LiveReloadTest).
            if (!(row.windows & window) || row.menu == WindowMenu::Live) continue;
            const QString title = commandTitle(row.id, window);
            QAction* action = findAction(&bar, title);
            QVERIFY2(action, qPrintable(title));
            QCOMPARE(action->shortcut(), shortcutOf(row.id));
            QCOMPARE(topMenuOf(action, bar), menuTitle(row.menu));
            if (*row.shortcut == '\0') continue;
            const QString key = shortcutText(row.id) + ": ";
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString& line) { return line.startsWith(key) && line.endsWith(title); }),
                     qPrintable(key + title));
        }
        QSet<QKeySequence> seen;
        for (const QAction* action : actionsWithShortcuts(bar)) {
            const auto row = std::find_if(windowCommands().begin(), windowCommands().end(), [&](const WindowCommandRow& r) {
                return (r.windows & window) && commandTitle(r.id, window) == action->text() && shortcutOf(r.id) == action->shortcut();
            });
            QVERIFY2(row != windowCommands().end(), qPrintable(action->text()));
            QVERIFY2(!seen.contains(action->shortcut()), qPrintable(action->shortcut().toString()));
            seen.insert(action->shortcut());
        }
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void theSingleWindowHoldsTheTable() {
        HandClockedWindow window;
        QVERIFY(window.open());
        holdsTheTable(*window.ui().window->menuBar(), singleWindow, QString::fromUtf8(window.app->simulator().appName()));
    }

    void theMeshWindowHoldsTheTable() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        holdsTheTable(*mesh.window().menuBar(), meshWindow, QStringLiteral("Mesh"));
    }

    // Ctrl+K's list narrows as one types, by title or scenario word, and sends the one chosen.
    void theTestEventsAreFoundByTyping() {
        EventPicker picker(nullptr);
        QCOMPARE(picker.shown(), int(std::size(eventTable)));
        picker.narrow(QString::fromUtf8(eventTable[3].name).toUpper());
        QVERIFY(picker.shown() >= 1);
        QCOMPARE(picker.chosen(), std::optional(eventTable[3].event));
        picker.narrow(QStringLiteral("no such event"));
        QCOMPARE(picker.shown(), 0);
        QCOMPARE(picker.chosen(), std::nullopt);
    }

    // Space pauses and goes on, through the button the controller reads.
    void spacePauses() {
        HandClockedWindow window;
        QVERIFY(window.open());
        QAction* pause = findAction(window.ui().window->menuBar(), commandTitle(WindowCommand::Pause, singleWindow));
        pause->trigger();
        QVERIFY(window.ui().paused->isChecked());
        QVERIFY(pause->isChecked());
        pause->trigger();
        QVERIFY(!window.ui().paused->isChecked());
    }
};

DESKTOP_TEST(WindowCommandsTest)
#include "WindowCommandsTest.moc"
