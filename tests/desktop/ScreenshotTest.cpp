#include "tests/desktop/DesktopTests.h"
#include "DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/single/SimApp.h"
#include "desktop/kit/Language.h"
#include "image/Png.h"
#include "simulator/Simulator.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QMainWindow>
#include <QtTest>

class ScreenshotTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void pngButtonOffersTheSlugNameOnTheWindow() {
        SimApp app;
        app.launch();
        findButton(app.controls().content, "PNG")->click();
        auto* dialog = app.controls().window->findChild<QFileDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QString("varnel-simulation.png"));
        dialog->reject();
    }

    // The dialogs are the toolkit's: with its German translations they read as the window does.
    void saveDialogSpeaksGerman() {
        QVERIFY(installLanguage(*qApp, Language::German));
        SimApp app;
        app.launch();
        findButton(app.controls().content, "PNG")->click();
        auto* dialog = app.controls().window->findChild<QFileDialog*>();
        QVERIFY(dialog);
        QPushButton* save = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
        QVERIFY(save);
        QCOMPARE(save->text().remove('&'), QString("Speichern"));
        QCOMPARE(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text().remove('&'),
                 QString("Abbrechen"));
        dialog->reject();
    }

    void savedFileIsTheFrame() {
        SimApp app;
        app.launch();
        app.simulator().goToPage(3);
        const QString path = outputDir_.filePath("frame.png");
        app.saveScreenshot(path);
        QVERIFY(verifyPng(app.simulator().buffer(), path.toStdString(), 1));
        QCOMPARE(app.controls().status->text(), "SIMULATION: PNG gespeichert: " + path);
    }
};

DESKTOP_TEST(ScreenshotTest)
#include "ScreenshotTest.moc"
