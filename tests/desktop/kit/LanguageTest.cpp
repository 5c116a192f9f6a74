#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/mesh/MeshTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/Language.h"
#include "desktop/kit/Preferences.h"
#include "desktop/kit/SaveDialog.h"
#include "desktop/capture/RecordingFiles.h"
#include "desktop/mesh/PacketDetails.h"
#include "desktop/oled/FrameCompare.h"
#include "desktop/oled/PhysicalSize.h"
#include "desktop/oled/PixelReadout.h"
#include "desktop/single/MenuClickHint.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>

namespace {

// Words of the German window that an English one must not show anywhere.
const QStringList germanWords = {"Beenden", "Zeit", "Ansicht", "Hilfe", "Schlie", "Aufnahme", "Pixelraster", "Setzen",
                                 "Ger\u00e4t", "TESTEREIGNIS", "KARTE", "FUNKVERLAUF", "Folgen", "Zur\u00fcck",
                                 "Schnappschuss", "Knoten", "Tastenk", "Paket", "einpassen", "Akku", "Rauschpegel",
                                 "Vergleich", "gespeichert", "Tasten", "Sprung", "Kopie", "Seite", "\u00dcbertragung",
                                 "Klick", "geh\u00f6rt", "Kollision", "verloren", "AUFNAHME", "physisch", "wartet",
                                 "Datei", "Ziehen", "Funk", "Zwischenstand", "Ersetzen", "Reichweite"};

// Every text a person reads in window: menu titles and commands, buttons, labels, pop-up entries.
QStringList shownTexts(const QWidget& window) {
    QStringList texts;
    for (const QAction* action : window.findChildren<QAction*>()) texts << action->text() << action->toolTip();
    for (const QWidget* widget : window.findChildren<QWidget*>()) texts << widget->toolTip();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) texts << button->text();
    for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
    for (const ElidedLabel* label : window.findChildren<ElidedLabel*>()) texts << label->text();
    for (const QComboBox* popup : window.findChildren<QComboBox*>())
        for (int i = 0; i < popup->count(); ++i) texts << popup->itemText(i);
    return texts;
}

QString germanIn(const QStringList& texts) {
    for (const QString& text : texts)
        for (const QString& word : germanWords)
            if (text.contains(word)) return text;
    return {};
}

}  // namespace

// The English window: chosen by the system locale unless the person chose in "Sprache / Language",
// and then English in every menu, button and label of both windows (German stays the default).
class LanguageTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void theLocaleChoosesUnlessThePersonDid() {
        QCOMPARE(chosenLanguage(QLocale(QLocale::English, QLocale::UnitedStates)), Language::English);
        QCOMPARE(chosenLanguage(QLocale(QLocale::German, QLocale::Germany)), Language::German);
        QCOMPARE(chosenLanguage(QLocale::c()), Language::German);
        QCOMPARE(chosenLanguage(QLocale(QLocale::French, QLocale::France)), Language::German);
        Preferences().setInteger(Preferences::language, int(Language::German));
        QCOMPARE(chosenLanguage(QLocale(QLocale::English, QLocale::UnitedStates)), Language::German);
        Preferences().setInteger(Preferences::language, 7);  // not ours: the locale decides
        QCOMPARE(chosenLanguage(QLocale(QLocale::English, QLocale::UnitedStates)), Language::English);
    }

    // Last in this class: the translation stays installed for the rest of the process.
    void bothWindowsSpeakEnglish() {
        QVERIFY(installLanguage(*qApp, Language::English));
        HandClockedWindow single;
        QVERIFY(single.open());
        const QString german = germanIn(shownTexts(*single.ui().window));
        QVERIFY2(german.isEmpty(), qPrintable(german));
        QVERIFY(findAction(single.ui().window->menuBar(), "Quit"));
        QVERIFY(findButton(single.ui().content, "MENU / Back"));
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        const QString meshGerman = germanIn(shownTexts(mesh.window()));
        QVERIFY2(meshGerman.isEmpty(), qPrintable(meshGerman));

        // What the windows say as they run: the status lines, a packet's details, the readouts, the
        // comparison, the MENU click hint, the recording's clock and the messages of a refused save.
        mesh.sendHallo();
        mesh.app.sync();
        QStringList running{mesh.app.controls().status->text(), single.ui().status->text()};
        const mesh::RadioLog& log = mesh.app.play().mesh().log();
        QVERIFY(log.transmissions.size() > 0 && log.receptions.size() > 0);
        for (uint32_t t = 0; t < log.transmissions.size(); ++t)
            running << packetDetails(log, mesh.app.play().names(), t, mesh.app.play().mesh().nowMs() * 1000);
        for (const mesh::Outcome outcome : {mesh::Outcome::Received, mesh::Outcome::Collision, mesh::Outcome::HalfDuplex,
                                            mesh::Outcome::Lost})
            running << outcomeText(outcome);
        const frame::Frame lit = [] { frame::Frame f{}; f.fill(0xFF); return f; }();
        running << differenceText(frame::difference(frame::Frame{}.data(), lit.data())) << readoutText(lit.data(), {3, 9})
                << menuClickHint(1, false) << menuClickHint(2, true) << recordingIndicatorText(61'200)
                << physicalFallbackText(2) << suffixProblem(QStringLiteral("shot.txt"), QStringLiteral("PNG"), QStringLiteral("png"));
        const QString runningGerman = germanIn(running);
        QVERIFY2(runningGerman.isEmpty(), qPrintable(runningGerman));
        QVERIFY2(running.join('\n').contains("Comparison: 8192 pixels differ"), qPrintable(running.join('\n')));

        // The menu keeps the choice for the next start and says so.
        findAction(single.ui().window->menuBar(), "Deutsch")->trigger();
        QCOMPARE(Preferences().integer(Preferences::language), std::optional<int>(0));
        QVERIFY(single.ui().status->text().contains("from the next start"));
    }
};

DESKTOP_TEST(LanguageTest)
#include "LanguageTest.moc"
