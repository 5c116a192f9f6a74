#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"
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

// Pixels of the focus ring's colour (give or take the edge smoothing) in a control's picture.
int ringPixels(QWidget& control) {
    const QImage image = control.grab().toImage();
    const QColor ring(lab::focusRing);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - ring.red()) + std::abs(pixel.green() - ring.green()) +
                    std::abs(pixel.blue() - ring.blue()) < 40)
                ++count;
        }
    return count;
}

bool isLabControl(QWidget* widget) {
    return qobject_cast<LabButton*>(widget) || qobject_cast<LabPopup*>(widget) || qobject_cast<LabSegments*>(widget);
}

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

    // Tab walks from the display through the lab controls and back, the one with the focus ringed
    // (and only it); the device keys still reach the device from there, Space presses the control.
    void tabRingsTheFocusedControlAndLeavesTheDeviceItsKeys() {
        QCOMPARE(QApplication::focusWidget(), oled());
        QList<QWidget*> stops;
        QWidget* ringed = nullptr;
        for (int i = 0; i < 200; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            if (focused == oled()) break;
            QVERIFY2(isLabControl(focused) || qobject_cast<QLineEdit*>(focused), focused->metaObject()->className());
            stops << focused;
            if (!isLabControl(focused)) continue;
            QVERIFY2(ringPixels(*focused) > 20, qPrintable(focused->objectName() + QString::number(stops.size())));
            if (ringed) QCOMPARE(ringPixels(*ringed), 0);
            ringed = focused;
        }
        QCOMPARE(QApplication::focusWidget(), oled());
        QVERIFY2(stops.size() > 10, qPrintable(QString::number(stops.size())));
        QCOMPARE(ringPixels(*ringed), 0);

        // On the page button "→": arrows and Return go to the device, Space presses the button, not Pause.
        QWidget* next = findButton(app_->controls().content, "\u2192");
        next->setFocus(Qt::TabFocusReason);
        sim().goToPage(0);
        QTest::keyClick(next, Qt::Key_Right);
        QCOMPARE(sim().pageIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), next);
        const bool paused = app_->controls().paused->isChecked();
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(sim().pageIndex(), 2);
        QCOMPARE(app_->controls().paused->isChecked(), paused);
        // A click on the display takes the focus back, and Space is Pause again.
        QTest::mouseClick(oled(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), oled());
        QTest::keyClick(oled(), Qt::Key_Space);
        QCOMPARE(app_->controls().paused->isChecked(), !paused);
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
