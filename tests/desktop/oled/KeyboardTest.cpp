#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/oled/KeyboardMonitor.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/single/SimApp.h"
#include "device/hal/Clock.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct Press {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
};

void send(QWidget* target, const Press& press) {
    QKeyEvent down(QEvent::KeyPress, press.key, press.modifiers, QString(), press.autoRepeat);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, press.key, press.modifiers, QString(), press.autoRepeat);
    QApplication::sendEvent(target, &up);
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    std::unique_ptr<SimApp> app_;

    Simulator& sim() { return app_->simulator(); }
    QWidget* oled() { return app_->controls().oled; }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        app_ = std::make_unique<SimApp>();
        app_->launch();
        QVERIFY(QTest::qWaitForWindowActive(app_->controls().window));
        sim().goToPage(0);  // past the boot splash, which ignores keys
    }

    void cleanup() { app_.reset(); }

    void deviceCodesByKey() {
        struct Case {
            int key;
            uint8_t code;
        };
        const Case cases[] = {
            {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Left, 180},
            {Qt::Key_Up, 181},    {Qt::Key_Down, 182}, {Qt::Key_Right, 183}, {Qt::Key_Space, 0},
            {Qt::Key_R, 0},
        };
        for (const Case& c : cases) QCOMPARE(deviceKeyFor(c.key), c.code);
    }

    // The page takes its keyboard from the key table's web key names; each must press in the
    // window what it presses in the page.
    void thePagesKeyboardIsTheWindows() {
        struct Case {
            const char* webName;
            int qtKey;
        };
        const Case keyboard[] = {
            {"ArrowUp", Qt::Key_Up},       {"ArrowDown", Qt::Key_Down}, {"ArrowLeft", Qt::Key_Left},
            {"ArrowRight", Qt::Key_Right}, {"Enter", Qt::Key_Return},   {"Escape", Qt::Key_Escape},
        };
        for (const names::KeyEntry& entry : names::keyTable) {
            const auto c = std::find_if(std::begin(keyboard), std::end(keyboard),
                                        [&](const Case& k) { return std::string_view(k.webName) == entry.keyboard; });
            QVERIFY2(c != std::end(keyboard), entry.keyboard);
            QCOMPARE(deviceKeyFor(c->qtKey), entry.code);
        }
    }

    void keysReachTheDevice() {
        struct Case {
            const char* name;
            std::vector<Press> presses;
            int page;
        };
        const Case cases[] = {
            {"right", {{Qt::Key_Right}}, 1},
            {"left", {{Qt::Key_Left}}, 12},
            {"down opens the menu, return picks its first row", {{Qt::Key_Down}, {Qt::Key_Return}}, 6},
            {"keypad enter opens and picks", {{Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Enter, Qt::KeypadModifier}}, 6},
            // The menu cursor stays where the last case left it: from here on it rests on the last row.
            {"up twice wraps the menu cursor to its last row", {{Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Return}}, 3},
            {"held right repeats", {{Qt::Key_Right}, {Qt::Key_Right, {}, true}, {Qt::Key_Right, {}, true}}, 3},
            {"held return acts once", {{Qt::Key_Return}, {Qt::Key_Return, {}, true}}, 0},
        };
        for (const Case& c : cases) {
            sim().goToPage(0);
            for (const Press& press : c.presses) send(oled(), press);
            QVERIFY2(sim().pageIndex() == c.page, c.name);
        }
        // The held Return left the menu open: a right step moves its cursor, not the page.
        send(oled(), {Qt::Key_Right});
        QCOMPARE(sim().pageIndex(), 0);
    }

    void escapeIsOneMenuClickPerPress() {
        send(oled(), {Qt::Key_Escape});
        QVERIFY(sim().locked());  // the click window is open
        for (int i = 0; i < 2; ++i) {
            sim().advance(100);
            send(oled(), {Qt::Key_Escape, {}, true});
        }
        sim().advance(1300);
        QCOMPARE(sim().lockPhase(), 0);  // three clicks would have locked the keys
    }

    void ctrlRResetsOncePerPress() {
        sim().goToPage(2);
        QTest::keyClick(oled(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(sim().booting());
        QCOMPARE(simMillis, 0u);

        sim().advance(500);
        send(oled(), {Qt::Key_R, Qt::ControlModifier, true});
        QCOMPARE(simMillis, 500u);
    }

    // Ctrl+R is the RESET command's shortcut and nothing else: without it the chord does nothing.
    void ctrlRGoesOnlyThroughTheMenuAction() {
        QAction* reset = findAction(app_->controls().window->menuBar(), "RESET (Einstellungen erhalten)");
        QVERIFY(reset);
        QSignalSpy triggered(reset, &QAction::triggered);
        sim().goToPage(2);
        QTest::keyClick(oled(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QVERIFY(sim().booting());

        reset->setShortcut(QKeySequence());
        sim().goToPage(2);
        QTest::keyClick(oled(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(sim().pageIndex(), 2);
    }

    void editedEpochFieldKeepsItsKeys() {
        const SimApp::Controls& ui = app_->controls();
        sim().goToPage(1);  // Return here would toggle the time zone
        const bool zone = sim().luxembourg();
        ui.clockRow->show();
        ui.utcInput->setFocus();
        ui.utcInput->clear();
        QTest::keyClicks(ui.utcInput, "12345");
        QTest::keyClick(ui.utcInput, Qt::Key_Left);
        QCOMPARE(sim().pageIndex(), 1);
        QTest::keyClick(ui.utcInput, Qt::Key_End);
        QTest::keyClick(ui.utcInput, Qt::Key_Return);
        QCOMPARE(sim().utc(), 12345u);
        QCOMPARE(sim().luxembourg(), zone);
        QCOMPARE(QApplication::focusWidget(), oled());
    }
};

DESKTOP_TEST(KeyboardTest)
#include "KeyboardTest.moc"
