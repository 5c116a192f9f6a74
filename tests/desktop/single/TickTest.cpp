#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/single/SimApp.h"
#include "device/hal/Clock.h"
#include "simulator/Simulator.h"

#include <QtTest>


namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t launchTime = 5'000'000'000;

} // namespace

class TickTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    HandClockedWindow window_;

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        window_.now = launchTime;
        QVERIFY(window_.open());
    }

    void cleanup() { window_.close(); }

    void handsOverEveryWholeMillisecondOnce() {
        const uint32_t start = simMillis;
        // Ticks every 16.666667 ms for 3 s: 16 or 17 ms each, and the sum never drifts.
        for (int64_t n = 1; n <= 180; ++n) {
            const int64_t elapsed = n * 16'666'667;
            window_.tickAt(launchTime + elapsed);
            QCOMPARE(int64_t(simMillis - start), elapsed / ms);
        }
    }

    void pauseStopsSimulatedTime() {
        window_.tickAt(launchTime + 100 * ms);
        const uint32_t beforePause = simMillis;
        window_.app->controls().paused->click();
        for (int64_t t = 150; t <= 5100; t += 50) window_.tickAt(launchTime + t * ms);
        QCOMPARE(simMillis, beforePause);

        window_.app->controls().paused->click();
        window_.tickAt(launchTime + 5116 * ms);
        QCOMPARE(simMillis, beforePause + 16);  // resumes from the same instant, no catching up
    }

    void resetDropsTheTimeBeforeIt() {
        window_.now = launchTime + 300 * ms;
        window_.app->perform(scenario::Command::Reset);
        QCOMPARE(simMillis, 0u);
        window_.tickAt(launchTime + 316 * ms);
        QCOMPARE(simMillis, 16u);
    }

    // While a recording keeps steps, the device gets its time in whole scenario ticks, as the replay
    // hands it over; the rest of a tick waits for the next timer.
    void recordingHandsTimeInWholeTicks() {
        window_.app->controls().record->click();  // restarts the device as RESET does
        QCOMPARE(simMillis, 0u);
        struct Case {
            int64_t at;
            uint32_t simMillis;
        };
        const Case cases[] = {{5, 0}, {13, 8}, {16, 16}, {23, 16}, {24, 24}, {64, 64}};
        for (const Case& c : cases) {
            window_.tickAt(launchTime + c.at * ms);
            QVERIFY2(simMillis == c.simMillis, qPrintable(QString("at %1 ms: %2").arg(c.at).arg(simMillis)));
        }
        QFile::remove(window_.app->recorder().autosavePath());
    }

    void refreshFollowsTheChosenRate() {
        struct Case {
            int rateIndex;
            int64_t after;
            bool refreshed;
        };
        const Case cases[] = {
            {0, 999 * ms, false}, {0, 1000 * ms, true}, {1, 199 * ms, false}, {1, 200 * ms, true},
            {2, 66 * ms, false},  {2, 67 * ms, true},   {4, 16 * ms, false},  {4, 17 * ms, true},
            {-1, 66 * ms, false}, {-1, 67 * ms, true},
        };
        for (const Case& c : cases) {
            init();
            window_.app->controls().rate->setCurrentIndex(c.rateIndex);
            window_.app->controls().status->setText("not refreshed");
            window_.tickAt(launchTime + c.after);
            const bool refreshed = window_.app->controls().status->text() != "not refreshed";
            QVERIFY2(refreshed == c.refreshed,
                     qPrintable(QString("rate %1 after %2 ms").arg(c.rateIndex).arg(c.after / ms)));
        }
    }
};

DESKTOP_TEST(TickTest)
#include "TickTest.moc"
