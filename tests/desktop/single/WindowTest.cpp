#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/EventStack.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/single/SimApp.h"
#include "simulator/Simulator.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

#include <memory>

class WindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    std::unique_ptr<SimApp> app_;

    const SimApp::Controls& ui() { return app_->controls(); }

    // Texts of the shown labels, buttons and pop-ups, depth first in layout order.
    static void collectVisibleTexts(const QWidget& widget, QStringList& texts) {
        if (auto* label = qobject_cast<const QLabel*>(&widget)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) texts << button->text();
        if (auto* popup = qobject_cast<const QComboBox*>(&widget)) texts << popup->currentText();
        for (const QObject* child : widget.children()) {
            auto* childWidget = qobject_cast<const QWidget*>(child);
            if (childWidget && !childWidget->isHidden()) collectVisibleTexts(*childWidget, texts);
        }
    }

    static QRect frameIn(const QWidget& root, const QWidget& child) {
        return {child.mapTo(&root, QPoint(0, 0)), child.size()};
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        app_ = std::make_unique<SimApp>();
        app_->launch();
        app_->setContentSize({1240, 840});
    }

    void cleanup() { app_.reset(); }

    void titleAndVisibleTextsInOrder() {
        ui().zoom->setCurrentIndex(1);
        emit ui().zoom->activated(1);  // "max. 4×"

        QStringList texts;
        collectVisibleTexts(*ui().content, texts);
        const QStringList expected = {
            "Varnel / Display Simulator",
            "SIMULATION · keine Geräteverbindung · kein echter Funkverkehr",
            "SIMULATION | Varnel | Demo data only",
            "128 × 64 · 1 Bit · 1024 Byte · effektiv 4× · vollständig zentriert",
            "STARTANIMATION",
            "ANSICHT",
            "Home",
            "TESTEREIGNISSE — SIMULIERT",
            "Idle", "RX-Paket", "TX-Paket", "Neue Nachricht", "Bluetooth verbunden", "Bluetooth getrennt",
            "Akku niedrig", "Akku lädt", "Funkfehler", "Keine Funkaktivität (+5 min)",
            "Ereignisstatus normalisieren", "GPS-Kurs: Bewegung (SIM)", "GPS-Kurs: Stillstand (SIM)",
            "GPS-Kurs: veraltet (SIM)", "GPS: kein Fix (SIM)", "RX-Langtext Teil 1 (SIM)",
            "RX-Langtext Teil 2 (SIM)", "Public fehlt (SIM)", "Demo-Kanaele wiederherstellen",
            "TX-Fehler aktiv (SIM)", "TX-Fehler aus (SIM)", "Rauschpegel ruhig (SIM)", "Rauschpegel hoch (SIM)",
            "Rauschpegel unbekannt (SIM)",
            "WIO L1 PRO · HARDWARETASTEN",
            "↑", "←", "●", "→", "↓", "ENTER", "MENU / Zurück", "RESET",
            "2× MENU: Sound · 3×: Sperre · Ctrl+R: RESET",
            "max. 4×", "Pixelraster", "15 Hz", "Pause", "PNG", "GIF", "Aufnahme", "Preview",
        };
        QCOMPARE(texts, expected);
        QCOMPARE(ui().window->windowTitle(), QString("Varnel Simulator — SIMULATION"));
        QCOMPARE(ui().oled->requestedZoom, 4);
    }

    void popupItemsAndTooltips() {
        struct Case {
            QComboBox* popup;
            QStringList items;
            int selected;
        };
        const Case cases[] = {
            {ui().zoom, {"Auto", "max. 4×", "max. 8×", "max. 12×"}, 0},
            {ui().rate, {"1 Hz", "5 Hz", "15 Hz", "30 Hz", "60 Hz"}, 2},
            {ui().pages,
             {"Home", "Timezone", "Live Radio / GPS", "Sound", "GPS Course", "Diagnostics", "Messages",
              "Recent adverts", "Radio", "Bluetooth", "Advertise", "GPS", "Discovery"},
             0},
        };
        for (const Case& c : cases) {
            QStringList items;
            for (int i = 0; i < c.popup->count(); ++i) items << c.popup->itemText(i);
            QCOMPARE(items, c.items);
            QCOMPARE(c.popup->currentIndex(), c.selected);
        }
        QCOMPARE(ui().enterButton->toolTip(),
                 QString("Ein Ereignis: Druck auf den Joystick (SW2), keine zweite physische ENTER-Taste."));
        QCOMPARE(findButton(ui().content, "MENU / Zurück")->toolTip(),
                 QString("MENU K1, P0.08: 1x Zurück, 2x Sound, 3x Tastensperre innerhalb 1,2 s."));
        QCOMPARE(ui().resetButton->toolTip(),
                 QString("Normaler Reset (K2). Einstellungen bleiben erhalten. Kein Factory Reset."));
    }

    void eventButtonsCarryTheirNumbers() {
        const QList<LabButton*> buttons = ui().events->findChildren<LabButton*>();
        QCOMPARE(buttons.size(), 24);
        for (int i = 0; i < buttons.size(); ++i) QCOMPARE(buttons[i]->tag(), qint64(i));

        const uint32_t before = app_->simulator().rxCount();
        QTest::mouseClick(buttons[Simulator::RxPacket], Qt::LeftButton);
        QCOMPARE(app_->simulator().rxCount(), before + 1);
    }

    void buttonTags() {
        struct Case {
            const char* title;
            qint64 tag;
        };
        const Case cases[] = {
            {"↑", 181}, {"←", 180}, {"→", 183}, {"↓", 182}, {"ENTER", 13}, {"MENU / Zurück", 27},
            {"RESET", 0}, {"PNG", 0}, {"Preview", 1}, {"Setzen", 0}, {"Winter", 1767225600},
            {"Sommer", 1782864000}, {"März −1s", 1774745999}, {"Okt −1s", 1792889999},
        };
        for (const Case& c : cases) {
            const LabButton* button = findButton(ui().content, QString::fromUtf8(c.title));
            QVERIFY2(button && button->tag() == c.tag, c.title);
        }
    }

    void hiddenControlsLeaveNoGap() {
        struct Case {
            const char* hidden;
            QWidget* before;
            QWidget* after;
            bool horizontal;
        };
        LabButton* startAnimation = findButton(ui().sidebar, "STARTANIMATION");
        auto* viewLabel = ui().sidebar->findChildren<QLabel*>().first();
        const Case cases[] = {
            {"pet pop-up", startAnimation, viewLabel, false},
            {"animations checkbox", ui().paused, findButton(ui().content, "PNG"), true},
        };
        QVERIFY(ui().kibbus->isHidden());
        QVERIFY(ui().animate->isHidden());
        for (const Case& c : cases) {
            const QRect before = frameIn(*ui().content, *c.before);
            const QRect after = frameIn(*ui().content, *c.after);
            const int gap = c.horizontal ? after.left() - before.right() - 1 : after.top() - before.bottom() - 1;
            QVERIFY2(gap == 8, c.hidden);
        }
        // Neither the clock row nor the clock label holds space below the options row.
        QVERIFY(ui().clockRow->isHidden() && ui().clocks->isHidden());
        const QRect options = frameIn(*ui().content, *findButton(ui().content, "PNG")->parentWidget());
        QCOMPARE(options.bottom() + 1 + 16, ui().content->height());
    }

    void launchSizeFollowsTheScreen() {
        struct Case {
            QSize visible;
            QSize content;
        };
        const Case cases[] = {
            {{1440, 900}, {1240, 840}},
            {{1280, 800}, {1220, 740}},
            {{1024, 768}, {964, 708}},
        };
        for (const Case& c : cases) QCOMPARE(launchContentSize(c.visible), c.content);
    }

    void minimumContentSizeGoverns() {
        app_->setContentSize({900, 600});
        QCOMPARE(ui().content->size(), QSize(1000, 700));
    }

    void widerWindowGrowsOnlyTheOledColumn() {
        app_->setContentSize({1000, 700});
        const int narrowOled = ui().oled->width();
        QCOMPARE(ui().sidebar->width(), 300);
        app_->setContentSize({1400, 700});
        QCOMPARE(ui().sidebar->width(), 300);
        QCOMPARE(ui().oled->width(), narrowOled + 400);
    }

    void shortWindowScrollsTheEventList() {
        app_->setContentSize({1000, 700});
        QVERIFY(ui().eventList->height() >= 80);
        QVERIFY(ui().eventList->verticalScrollBar()->maximum() > 0);
        QCOMPARE(ui().eventList->verticalScrollBar()->value(), 0);
        QCOMPARE(ui().events->findChildren<LabButton*>().first()->y(), 0);
    }

    void tallWindowLeavesTheSpareListHeightBelowTheLastEvent() {
        app_->setContentSize({1240, 1500});
        QApplication::processEvents();  // the scroll area drops its bar on its next layout pass
        const QList<LabButton*> buttons = ui().events->findChildren<LabButton*>();
        QCOMPARE(ui().eventList->verticalScrollBar()->maximum(), 0);
        QCOMPARE(buttons.first()->y(), 0);
        for (int i = 1; i < buttons.size(); ++i) QCOMPARE(buttons[i]->y(), buttons[i - 1]->geometry().bottom() + 1 + 8);
        QVERIFY(buttons.last()->geometry().bottom() < ui().eventList->viewport()->height() - 8);
        QCOMPARE(buttons.first()->width(), ui().eventList->viewport()->width());
    }

    void launchShowsTheBootSplash() { QVERIFY(app_->simulator().booting()); }

    // A disabled command reads as disabled: its text is dimmer than an enabled one's, not etched
    // brighter (on the dark ground the etching made "Schnappschuss" look bolder than the rest).
    void disabledMenuItemsLookDisabled() {
        QMenu* menu = ui().window->menuBar()->actions().first()->menu();
        menu->adjustSize();
        const QImage picture = menu->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        const auto brightest = [&](const QString& title) {
            const QRect row = menu->actionGeometry(findAction(ui().window->menuBar(), title));
            int most = 0;
            for (int y = int(row.top() * scale); y <= int(row.bottom() * scale); ++y)
                for (int x = int(row.left() * scale); x <= int(row.right() * scale); ++x)
                    most = std::max(most, qGray(picture.pixel(x, y)));
            return most;
        };
        QVERIFY(!findAction(ui().window->menuBar(), "Schnappschuss")->isEnabled());
        const int enabled = brightest("RESET (Einstellungen erhalten)");
        const int disabled = brightest("Schnappschuss");
        QVERIFY2(enabled > 200 && disabled < 150, qPrintable(QString("enabled %1, disabled %2").arg(enabled).arg(disabled)));
    }

    void menuHoldsResetCapturesAndQuit() {
        const QList<QAction*> items = ui().window->menuBar()->actions().first()->menu()->actions();
        const std::pair<QString, QKeySequence> expected[] = {
            {"RESET (Einstellungen erhalten)", QKeySequence(Qt::CTRL | Qt::Key_R)},
            {"Testereignis\u2026", QKeySequence(Qt::CTRL | Qt::Key_K)},
            {"GIF", QKeySequence(Qt::Key_F8)},
            {"Aufnahme", QKeySequence(Qt::Key_F9)},
            {"Schnappschuss", QKeySequence(Qt::Key_F10)},
            {"Mesh \u00f6ffnen\u2026", QKeySequence()},
            {"Beenden", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        };
        QCOMPARE(items.size(), qsizetype(std::size(expected)));
        for (size_t i = 0; i < std::size(expected); ++i) {
            QCOMPARE(items[i]->text(), expected[i].first);
            QCOMPARE(items[i]->shortcut(), expected[i].second);
        }
        QVERIFY(!items[4]->isEnabled());  // a snapshot needs a running recording
        QSignalSpy meshRequested(app_.get(), &SimApp::meshRequested);
        items[5]->trigger();  // the mesh opens in a process of its own, from DesktopApp
        QCOMPARE(meshRequested.count(), 1);

        app_->simulator().goToPage(2);
        items[0]->trigger();
        QVERIFY(app_->simulator().booting());
        QCOMPARE(app_->simulator().pageIndex(), 0);
    }

    void pagePopupAndButtonsDriveTheDevice() {
        ui().pages->setCurrentIndex(5);
        emit ui().pages->activated(5);
        QCOMPARE(app_->simulator().pageIndex(), 5);

        QTest::mouseClick(findButton(ui().content, "→"), Qt::LeftButton);
        QCOMPARE(app_->simulator().pageIndex(), 6);
        QCOMPARE(ui().pages->currentText(), QString("Messages"));

        QTest::mouseClick(findButton(ui().content, "Preview"), Qt::LeftButton);
        QVERIFY(!app_->simulator().booting());
        QTest::mouseClick(findButton(ui().content, "STARTANIMATION"), Qt::LeftButton);
        QVERIFY(app_->simulator().booting());
    }
};

DESKTOP_TEST(WindowTest)
#include "WindowTest.moc"
