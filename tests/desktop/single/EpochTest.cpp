#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/single/EpochInput.h"
#include "desktop/single/SimApp.h"
#include "simulator/Simulator.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

#include <ctime>
#include <memory>

class EpochTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void acceptsOnlyWholeUnsignedSeconds() {
        struct Case {
            QString text;
            std::optional<uint32_t> epoch;
        };
        const Case cases[] = {
            {"0", 0u},
            {"4294967295", 4294967295u},
            {"4294967296", std::nullopt},
            {"-1", std::nullopt},
            {"-18446744073709551615", std::nullopt},  // the C conversion would give 1
            {"-0", std::nullopt},
            {"", std::nullopt},
            {"12abc", std::nullopt},
            {" 12", 12u},
            {"\t+12", 12u},
            {"12 ", std::nullopt},
            {"   ", std::nullopt},
            {"abc", std::nullopt},
            {"18446744073709551616", std::nullopt},
            {QString::fromUtf8("\u22121"), std::nullopt},
            {QString("12") + QChar(0) + "3", std::nullopt},
        };
        for (const Case& c : cases) QVERIFY2(parseEpoch(c.text) == c.epoch, qPrintable("text '" + c.text + "'"));
    }

    void setTimeReportsRejectionAndKeepsTheClock() {
        SimApp app;
        app.launch();
        const SimApp::Controls& ui = app.controls();
        const uint32_t before = app.simulator().utc();

        ui.utcInput->setText("-18446744073709551615");
        findButton(ui.content, "Setzen")->click();
        QCOMPARE(ui.status->text(), QString("SIMULATION: UTC-Epoch muss zwischen 0 und 4294967295 liegen."));
        QCOMPARE(app.simulator().utc(), before);
    }

    void presetsWriteTheFieldAndSetTheClock() {
        SimApp app;
        app.launch();
        struct Case {
            QString title;
            uint32_t epoch;
        };
        const Case cases[] = {
            {"Winter", 1767225600u},
            {"Sommer", 1782864000u},
            {QString::fromUtf8("M\u00e4rz \u22121s"), 1774745999u},
            {QString::fromUtf8("Okt \u22121s"), 1792889999u},
        };
        for (const Case& c : cases) {
            LabButton* preset = findButton(app.controls().content, c.title);
            QVERIFY2(preset, qPrintable(c.title));
            preset->click();
            QCOMPARE(app.controls().utcInput->text(), QString::number(c.epoch));
            QCOMPARE(app.simulator().utc(), c.epoch);
        }
    }

    void clockLabelIgnoresTheHostZone() {
        qputenv("TZ", "America/New_York");  // the host's own zone must never apply
        tzset();
        SimApp app;
        app.launch();
        struct Case {
            qint64 preset;
            uint32_t advanceMs;
            bool luxembourg;
            QString text;
        };
        const Case cases[] = {
            {1774745999, 0, true, "UTC 2026-03-29 00:59:59 | Anzeige 2026-03-29 01:59:59 (Europe/Luxembourg)"},
            {1774745999, 1000, true, "UTC 2026-03-29 01:00:00 | Anzeige 2026-03-29 03:00:00 (Europe/Luxembourg)"},
            {1792889999, 1000, true, "UTC 2026-10-25 01:00:00 | Anzeige 2026-10-25 02:00:00 (Europe/Luxembourg)"},
            {1782864000, 0, false, "UTC 2026-07-01 00:00:00 | Anzeige 2026-07-01 00:00:00 (UTC)"},
        };
        for (const Case& c : cases) {
            app.simulator().setLuxembourg(c.luxembourg);
            app.perform(scenario::Settings{.utc = uint32_t(c.preset)});
            app.simulator().advance(c.advanceMs);
            app.sync();
            QCOMPARE(app.controls().clocks->text(), c.text);
            QVERIFY(app.controls().clocks->isHidden());
        }
    }
};

DESKTOP_TEST(EpochTest)
#include "EpochTest.moc"
