#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/single/LayoutExport.h"
#include "desktop/single/SimApp.h"
#include "desktop/kit/StepControls.h"
#include "device/hal/Clock.h"
#include "simulator/Simulator.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

#include <functional>

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t launchTime = 5'000'000'000;
const QColor failureColour(255, 69, 58);
const QString deviceStatus = "SIMULATION | Varnel | Demo data only";
const QString oneClick = QString::fromUtf8("MENU: 1 Klick \u2013 wartet auf weitere (1,2 s)");
const QString twoClicks = QString::fromUtf8("MENU: 2 Klicks \u2013 wartet auf weitere (1,2 s)");
const QString pausedWindow =
    QString::fromUtf8("Pausiert \u2013 Zeit steht, MENU-Fenster schlie\u00dft erst nach dem Fortsetzen");

} // namespace

// What the status line tells the user: failures long enough to read, and why keys seem dead.
class WindowFeedbackTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;
    HandClockedWindow window_;

    const SimApp::Controls& ui() const { return window_.ui(); }
    QString status() const { return ui().status->text(); }
    QColor statusColour() const { return ui().status->palette().color(QPalette::WindowText); }

    void menuClick() { findButton(ui().content, QString::fromUtf8("MENU / Zur\u00fcck"))->click(); }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        window_.now = launchTime;
        QVERIFY(window_.open());
        window_.app->simulator().showHome();
        window_.app->sync();
    }

    void cleanup() { window_.close(); }

    void failureStaysFiveSecondsInTheErrorColour_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("message");
        const QString missing = outputDir_.filePath("missing");
        QTest::newRow("png") << 0 << "SIMULATION: PNG nicht gespeichert: " + missing + "/a.png (No such file or directory)";
        QTest::newRow("frame export") << 1 << "SIMULATION: Frame nicht gespeichert: " + missing +
                                                  "/a.xbm (No such file or directory)";
        QTest::newRow("gif") << 2 << "SIMULATION: GIF nicht gespeichert: " + missing + "/a.gif";
        QTest::newRow("epoch") << 3 << QString("SIMULATION: UTC-Epoch muss zwischen 0 und 4294967295 liegen.");
    }

    void failureStaysFiveSecondsInTheErrorColour() {
        QFETCH(int, source);
        QFETCH(QString, message);
        const QColor normal = statusColour();
        const QString missing = outputDir_.filePath("missing");
        const std::function<void()> fail[] = {
            [&] { window_.app->saveScreenshot(missing + "/a.png"); },
            [&] {
                findAction(ui().window->menuBar(), QString::fromUtf8("XBM\u2026"))->trigger();
                auto* dialog = ui().window->findChild<QFileDialog*>();
                QVERIFY(dialog);
                emit dialog->fileSelected(missing + "/a.xbm");
                delete dialog;
            },
            [&] {
                ui().gif->click();
                ui().gif->click();
                delete ui().window->findChild<QFileDialog*>();
                window_.app->gifCapture().save(missing + "/a.gif");
            },
            [&] {
                ui().utcInput->setText("-1");
                emit ui().utcInput->returnPressed();
            },
        };
        fail[source]();
        QCOMPARE(status(), message);
        QCOMPARE(statusColour(), failureColour);

        // Refreshes at 15 Hz for five seconds do not wipe it; the first one after does.
        for (int64_t t = 67; t < 5000; t += 67) window_.tickAt(launchTime + t * ms);
        window_.now = launchTime + 4999 * ms;
        window_.app->sync();
        QCOMPARE(status(), message);
        window_.now = launchTime + 5000 * ms;
        window_.app->sync();
        QCOMPARE(status(), deviceStatus);
        QCOMPARE(statusColour(), normal);
    }

    // A save that worked replaces the failure at once with what was written where, in the normal
    // colour, for five seconds; a name with another format's suffix is refused and nothing written.
    void successfulSaveSaysWhatWasWritten() {
        const QColor normal = statusColour();
        window_.app->saveScreenshot(outputDir_.filePath("missing/a.png"));
        window_.tickAt(launchTime + 1000 * ms);
        QVERIFY(status().startsWith("SIMULATION: PNG nicht gespeichert"));
        window_.app->saveScreenshot(outputDir_.filePath("a.png"));
        QCOMPARE(status(), "SIMULATION: PNG gespeichert: " + outputDir_.filePath("a.png"));
        QCOMPARE(statusColour(), normal);
        window_.now = launchTime + 5999 * ms;
        window_.app->sync();
        QCOMPARE(status(), "SIMULATION: PNG gespeichert: " + outputDir_.filePath("a.png"));
        window_.now = launchTime + 6000 * ms;
        window_.app->sync();
        QCOMPARE(status(), deviceStatus);

        window_.app->saveScreenshot(outputDir_.filePath("a.jpg"));
        QCOMPARE(status(), "SIMULATION: PNG nicht gespeichert: " + outputDir_.filePath("a.jpg") +
                               " (PNG geh\u00f6rt in eine Datei auf .png)");
        QVERIFY(!QFileInfo::exists(outputDir_.filePath("a.jpg")));
    }

    void menuClickWindowIsShownAndExplainedWhilePaused() {
        menuClick();
        QCOMPARE(status(), oneClick + " | " + deviceStatus);
        window_.tickAt(launchTime + 100 * ms);
        menuClick();
        QCOMPARE(status(), twoClicks + " | " + deviceStatus);

        ui().paused->click();
        for (int64_t t = 200; t <= 10'000; t += 67) window_.tickAt(launchTime + t * ms);
        QCOMPARE(window_.app->simulator().menuClicks(), 2);
        QCOMPARE(status(), pausedWindow + " | " + deviceStatus);

        ui().paused->click();
        window_.tickAt(launchTime + 10'100 * ms);
        QCOMPARE(status(), twoClicks + " | " + deviceStatus);
        window_.tickAt(launchTime + 11'300 * ms);  // the window has closed: two clicks toggled the sound
        QCOMPARE(window_.app->simulator().menuClicks(), 0);
        QVERIFY(!status().startsWith("MENU"));
    }

    void singleStepsMoveTimeOnlyWhilePaused() {
        StepControls& steps = window_.app->stepControls();
        QAction* tick = findAction(ui().window->menuBar(), "Pausiert: +1 ms (ein Tick)");
        QAction* longStep = findAction(ui().window->menuBar(), "Pausiert: +100 ms");
        QVERIFY(tick && longStep);
        QCOMPARE(tick->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(longStep->shortcut(), QKeySequence(Qt::Key_F7));
        QVERIFY(steps.tickButton()->isHidden());
        QVERIFY(!tick->isEnabled());
        const uint32_t start = simMillis;
        window_.app->step(100);
        QCOMPARE(simMillis, start);

        ui().paused->click();
        QVERIFY(!steps.tickButton()->isHidden() && !steps.longStepButton()->isHidden());
        QVERIFY(tick->isEnabled() && longStep->isEnabled());
        steps.tickButton()->click();
        QCOMPARE(simMillis, start + 1);
        steps.longStepButton()->click();
        QCOMPARE(simMillis, start + 101);
        tick->trigger();
        longStep->trigger();
        QCOMPARE(simMillis, start + 202);

        // Stepping through a MENU click window: still open after 1200 ms, closed one tick later.
        menuClick();
        for (int n = 0; n < 12; ++n) steps.longStepButton()->click();
        QCOMPARE(window_.app->simulator().menuClicks(), 1);
        QCOMPARE(status(), pausedWindow + " | " + deviceStatus);
        steps.tickButton()->click();
        QCOMPARE(window_.app->simulator().menuClicks(), 0);
    }

    void pausedWindowStillPassesTheLayoutChecks() {
        ui().paused->click();
        for (QSize size : {QSize(1000, 700), QSize(1240, 840)}) {
            window_.app->setContentSize(size);
            QCOMPARE(layoutCheckFailure(*window_.app), QString());
            QVERIFY(window_.app->stepControls().longStepButton()->geometry().right() <
                    window_.app->stepControls().longStepButton()->parentWidget()->width());
        }
    }
};

DESKTOP_TEST(WindowFeedbackTest)
#include "WindowFeedbackTest.moc"
