/*
 * Drives a launched window on a hand-moved clock, starts and stops a GIF capture with F8 or the
 * button, then checks the offered name, the decoded file or the status text. Time reaches the
 * window through now_, which a test raises before calling tick(). Stopping a capture opens a save
 * dialog; the tests either accept it or call save() with a path of their own and reject it.
 */
#include "DesktopTestSupport.h"

#include "desktop/ElidedLabel.h"
#include "desktop/GifCapture.h"
#include "desktop/LabPopup.h"
#include "desktop/OLEDView.h"
#include "desktop/SimApp.h"
#include "simulator/Simulator.h"
#include "tests/support/DecodedGif.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

class GifCaptureTest : public QObject {
    Q_OBJECT

    static constexpr int64_t ms = 1'000'000;

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;
    int64_t now_ = 0;  // the steady clock the window reads, moved by hand
    std::unique_ptr<SimApp> app_;

    const SimApp::Controls& ui() { return app_->controls(); }

    QFileDialog* saveDialog() { return ui().window->findChild<QFileDialog*>(); }

private slots:
    // Runs once before the first init(), so no window is built while settings still point at the
    // user's own.
    void initTestCase() { isolateSettings(settingsDir_); }

    // Each test gets a fresh window, but now_ keeps its value from the test before, so durations
    // must be measured as differences.
    void init() {
        app_ = std::make_unique<SimApp>([this] { return now_; });
        app_->launch();
        QVERIFY(QTest::qWaitForWindowActive(ui().window));
    }

    // Qt Test calls this even after a failed check has returned early, so no window leaks into the
    // next test.
    void cleanup() { app_.reset(); }

    void f8StartsAndStopsThenOffersATimestampedName() {
        QTest::keyClick(ui().oled, Qt::Key_F8);
        QVERIFY(app_->gifCapture().active());
        QVERIFY(ui().gif->isChecked());
        QVERIFY(!saveDialog());

        QTest::keyClick(ui().oled, Qt::Key_F8);
        QVERIFY(!app_->gifCapture().active());
        QVERIFY(!ui().gif->isChecked());
        QFileDialog* dialog = saveDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // value(0) yields an empty string for an empty selection, so the pattern check fails
        // instead of the access crashing.
        const QString name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        QVERIFY2(QRegularExpression(QStringLiteral("^varnel-\\d{8}-\\d{6}\\.gif$")).match(name).hasMatch(),
                 qPrintable(name));
        dialog->reject();
    }

    // At a 1 Hz refresh the window paints three times in 3 s, yet the GIF holds every frame of the boot
    // animation, lasts exactly the simulated time and ends on the device's own last frame.
    void capturesEveryChangeOnSimulatedTime() {
        ui().rate->setCurrentIndex(0);
        app_->replayBoot();
        ui().gif->click();
        const int64_t start = now_;
        for (int n = 0; n < 180; ++n) {
            now_ += 16'666'667;
            app_->tick();
        }
        // 180 steps of 16,666,667 ns make 3,000,000,060 ns, which divides down to 3000 ms; the
        // delays below must then add up to 300 hundredths of a second.
        const int64_t handedOver = (now_ - start) / ms;
        // Input after the last tick: the clock stands still, so the expected length is unchanged,
        // yet the last GIF frame must match the buffer after it.
        app_->joystick(183);
        ui().gif->click();
        QFileDialog* dialog = saveDialog();
        QVERIFY(dialog);
        const QString path = outputDir_.filePath("boot.gif");
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is invoked by name.
        QMetaObject::invokeMethod(dialog, "accept");

        DecodedGif gif;
        QVERIFY(decodeGif(path.toStdString(), gif));
        QCOMPARE(gif.width, 128 * GifCapture::factor);
        QVERIFY(gif.loopsForever);
        QCOMPARE(gif.totalDelay(), int((handedOver + 5) / 10));
        QVERIFY2(gif.delays.size() > 10, qPrintable(QString::number(gif.delays.size())));
        const std::array<uint8_t, 1024> last = gif.frame(gif.canvases.size() - 1, GifCapture::factor);
        QVERIFY(std::equal(last.begin(), last.end(), app_->simulator().buffer()));
    }

    void pausedTimeIsNotCaptured() {
        ui().gif->click();
        now_ += 500 * ms;
        app_->tick();
        ui().paused->click();
        now_ += 5000 * ms;
        app_->tick();
        ui().gif->click();
        const QString path = outputDir_.filePath("paused.gif");
        app_->gifCapture().save(path);
        saveDialog()->reject();
        DecodedGif gif;
        QVERIFY(decodeGif(path.toStdString(), gif));
        // Only the 500 ms before the pause count, as 50 hundredths; with the paused 5000 ms it
        // would be 550.
        QCOMPARE(gif.totalDelay(), 50);
    }

    void failedSaveIsReported() {
        ui().gif->click();
        ui().gif->click();
        saveDialog()->reject();
        // The subfolder is never created, so the file cannot be opened for writing.
        const QString path = outputDir_.filePath("missing/clip.gif");
        app_->gifCapture().save(path);
        QCOMPARE(ui().status->text(), "SIMULATION: GIF nicht gespeichert: " + path);
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_MAIN(GifCaptureTest)
#include "GifCaptureTest.moc"
