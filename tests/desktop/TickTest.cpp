#include "tests/desktop/DesktopTests.h"
#include "DesktopTestSupport.h"

#include "desktop/ElidedLabel.h"
#include "desktop/LabPopup.h"
#include "desktop/SimApp.h"
#include "device/hal/Clock.h"
#include "simulator/Simulator.h"

#include <QtTest>

#include <memory>

namespace {

constexpr int64_t ms = 1'000'000;
constexpr int64_t launchTime = 5'000'000'000;

} // namespace

class TickTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    int64_t now_ = launchTime;
    std::unique_ptr<SimApp> app_;

    void tickAt(int64_t time) {
        now_ = time;
        app_->tick();
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        now_ = launchTime;
        app_ = std::make_unique<SimApp>([this] { return now_; });
        app_->launch();
    }

    void cleanup() { app_.reset(); }

    void handsOverEveryWholeMillisecondOnce() {
        const uint32_t start = simMillis;
        // Ticks every 16.666667 ms for 3 s: 16 or 17 ms each, and the sum never drifts.
        for (int64_t n = 1; n <= 180; ++n) {
            const int64_t elapsed = n * 16'666'667;
            tickAt(launchTime + elapsed);
            QCOMPARE(int64_t(simMillis - start), elapsed / ms);
        }
    }

    void pauseStopsSimulatedTime() {
        tickAt(launchTime + 100 * ms);
        const uint32_t beforePause = simMillis;
        app_->controls().paused->click();
        for (int64_t t = 150; t <= 5100; t += 50) tickAt(launchTime + t * ms);
        QCOMPARE(simMillis, beforePause);

        app_->controls().paused->click();
        tickAt(launchTime + 5116 * ms);
        QCOMPARE(simMillis, beforePause + 16);  // resumes from the same instant, no catching up
    }

    void resetDropsTheTimeBeforeIt() {
        now_ = launchTime + 300 * ms;
        app_->hardwareReset();
        QCOMPARE(simMillis, 0u);
        tickAt(launchTime + 316 * ms);
        QCOMPARE(simMillis, 16u);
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
            app_->controls().rate->setCurrentIndex(c.rateIndex);
            app_->controls().status->setText("not refreshed");
            tickAt(launchTime + c.after);
            const bool refreshed = app_->controls().status->text() != "not refreshed";
            QVERIFY2(refreshed == c.refreshed,
                     qPrintable(QString("rate %1 after %2 ms").arg(c.rateIndex).arg(c.after / ms)));
        }
    }
};

DESKTOP_TEST(TickTest)
#include "TickTest.moc"
