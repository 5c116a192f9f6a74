#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "frame/Frame.h"
#include "simulator/Names.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/single/SimApp.h"
#include "simulator/Simulator.h"
#include "tests/support/DecodedGif.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

class GifCaptureTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;
    HandClockedWindow window_;

    // Saves the stopped capture through its dialog as name in the output folder and reads it back.
    bool saveAndDecode(const QString& name, DecodedGif& gif) {
        QFileDialog* dialog = window_.saveDialog();
        if (!dialog) return false;
        const QString path = outputDir_.filePath(name);
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
        return decodeGif(path.toStdString(), gif);
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() { QVERIFY(window_.open()); }

    void cleanup() { window_.close(); }

    void f8StartsAndStopsThenOffersATimestampedName() {
        QTest::keyClick(window_.ui().oled, Qt::Key_F8);
        QVERIFY(window_.app->gifCapture().active());
        QVERIFY(window_.ui().gif->isChecked());
        QVERIFY(!window_.saveDialog());

        QTest::keyClick(window_.ui().oled, Qt::Key_F8);
        QVERIFY(!window_.app->gifCapture().active());
        QVERIFY(!window_.ui().gif->isChecked());
        QFileDialog* dialog = window_.saveDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        const QString name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        QVERIFY2(QRegularExpression(QStringLiteral("^varnel-\\d{8}-\\d{6}\\.gif$")).match(name).hasMatch(),
                 qPrintable(name));
        dialog->reject();
    }

    // A capture left running stops at its documented length, says so and offers to save what it has.
    void aForgottenCaptureStopsAtItsLengthLimit() {
        window_.ui().gif->click();
        GifCapture& capture = window_.app->gifCapture();
        const uint64_t minute = 60000;
        for (uint64_t ms = minute; ms < GifCapture::maxLengthMs; ms += minute) capture.advanced(uint32_t(minute));
        QVERIFY(capture.active());
        QVERIFY(!window_.saveDialog());
        capture.advanced(uint32_t(minute));
        QVERIFY(!capture.active());
        QVERIFY(!window_.ui().gif->isChecked());
        QCOMPARE(window_.ui().status->text(), QString("SIMULATION: GIF nach 10 Minuten angehalten (l\u00e4ngste Aufnahme); bitte speichern"));
        DecodedGif gif;
        QVERIFY(saveAndDecode("long.gif", gif));
        QCOMPARE(gif.totalDelay(), int(GifCapture::maxLengthMs / 10));
    }

    // At a 1 Hz refresh the window paints three times in 3 s, yet the GIF holds every frame of the boot
    // animation, lasts exactly the simulated time and ends on the device's own last frame.
    void capturesEveryChangeOnSimulatedTime() {
        window_.ui().rate->setCurrentIndex(0);
        window_.app->perform(scenario::Command::Splash);
        window_.ui().gif->click();
        window_.runFor(3000);
        const int64_t handedOver = 3000;
        window_.app->perform(scenario::Keys{{names::code(names::Key::Right)}});
        window_.ui().gif->click();
        DecodedGif gif;
        QVERIFY(saveAndDecode("boot.gif", gif));
        QCOMPARE(gif.width, 128 * GifCapture::factor);
        QVERIFY(gif.loopsForever);
        QCOMPARE(gif.totalDelay(), int((handedOver + 5) / 10));
        QVERIFY2(gif.delays.size() > 10, qPrintable(QString::number(gif.delays.size())));
        const frame::Frame last = gif.frame(gif.canvases.size() - 1, GifCapture::factor);
        QVERIFY(std::equal(last.begin(), last.end(), window_.app->simulator().buffer()));
    }

    void pausedTimeIsNotCaptured() {
        window_.ui().gif->click();
        window_.runFor(500);
        window_.ui().paused->click();
        window_.runFor(5000);
        window_.ui().gif->click();
        const QString path = outputDir_.filePath("paused.gif");
        window_.app->gifCapture().save(path);
        window_.saveDialog()->reject();
        DecodedGif gif;
        QVERIFY(decodeGif(path.toStdString(), gif));
        QCOMPARE(gif.totalDelay(), 50);
    }

    void failedSaveIsReported() {
        window_.ui().gif->click();
        window_.ui().gif->click();
        window_.saveDialog()->reject();
        const QString path = outputDir_.filePath("missing/clip.gif");
        window_.app->gifCapture().save(path);
        QCOMPARE(window_.ui().status->text(), "SIMULATION: GIF nicht gespeichert: " + path);
        QVERIFY(!QFileInfo::exists(path));
    }
};

DESKTOP_TEST(GifCaptureTest)
#include "GifCaptureTest.moc"
