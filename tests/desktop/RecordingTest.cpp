#include "DesktopTestSupport.h"

#include "desktop/ElidedLabel.h"
#include "desktop/LabPopup.h"
#include "desktop/LabSegments.h"
#include "desktop/OLEDView.h"
#include "desktop/SessionRecorder.h"
#include "desktop/SimApp.h"
#include "image/Png.h"
#include "simulator/Simulator.h"

#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

class RecordingTest : public QObject {
    Q_OBJECT

    static constexpr int64_t ms = 1'000'000;

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;
    int64_t now_ = 0;  // the steady clock the window reads, moved by hand
    std::unique_ptr<SimApp> app_;

    const SimApp::Controls& ui() { return app_->controls(); }
    QFileDialog* saveDialog() { return ui().window->findChild<QFileDialog*>(); }

    // Real time passes in uneven timer ticks, as the window's timer fires.
    void runFor(int64_t milliseconds) {
        const int64_t until = now_ + milliseconds * ms;
        while (now_ < until) {
            now_ = std::min(until, now_ + 16'666'667);
            app_->tick();
        }
    }

    QString readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        app_ = std::make_unique<SimApp>([this] { return now_; });
        app_->launch();
        QVERIFY(QTest::qWaitForWindowActive(ui().window));
    }

    void cleanup() { app_.reset(); }

    void f9StartsWithAResetAndShowsTheElapsedSimulatedTime() {
        app_->simulator().goToPage(3);
        QVERIFY(!app_->recorder().indicator()->isVisible());
        QTest::keyClick(ui().oled, Qt::Key_F9);
        QVERIFY(app_->recorder().active());
        QVERIFY(ui().record->isChecked());
        QVERIFY(app_->simulator().booting());  // restarted as RESET does
        QVERIFY(app_->recorder().indicator()->isVisible());
        runFor(1250);
        QCOMPARE(app_->recorder().indicator()->text(), QString("\u25cf AUFNAHME 00:01,2"));
        ui().paused->click();
        runFor(5000);
        QCOMPARE(app_->recorder().indicator()->text(), QString("\u25cf AUFNAHME 00:01,2"));  // pause stops the clock
        QVERIFY(QFileInfo::exists(app_->recorder().autosavePath()));

        QTest::keyClick(ui().oled, Qt::Key_F9);
        QVERIFY(!app_->recorder().active());
        QVERIFY(!app_->recorder().indicator()->isVisible());
        QFileDialog* dialog = saveDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        const QString name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        QVERIFY2(QRegularExpression("^varnel-session-\\d{8}-\\d{6}\\.yaml$").match(name).hasMatch(), qPrintable(name));
        dialog->reject();
        QVERIFY(QFileInfo::exists(app_->recorder().autosavePath()));  // nothing saved: the autosave stays
        QFile::remove(app_->recorder().autosavePath());
    }

    // Keys, MENU clicks, events, a page jump, a setting change and a RESET while recording; the file
    // plays back with --run to the very frame the window ended on.
    void recordedSessionReplaysExactly() {
        const QString path = outputDir_.filePath("session.yaml");
        app_->recorder().setTarget(path);
        ui().record->click();
        runFor(2500);  // the boot splash
        QTest::keyClick(ui().oled, Qt::Key_Right);
        QTest::keyClick(ui().oled, Qt::Key_Right);  // sooner than the replay's key spacing
        runFor(300);
        QTest::keyClick(ui().oled, Qt::Key_Return);
        runFor(700);
        QTest::keyClick(ui().oled, Qt::Key_Escape);
        runFor(1500);
        findButton(ui().content, "RX-Paket")->click();
        runFor(400);
        findButton(ui().content, "Neue Nachricht")->click();
        QTest::keyClick(ui().oled, Qt::Key_F10);
        runFor(900);
        ui().pages->setCurrentIndex(4);
        emit ui().pages->activated(4);
        runFor(600);
        ui().zone->setSelectedSegment(1);
        emit ui().zone->segmentChosen(1);
        runFor(800);
        for (int i = 0; i < 3; ++i) {
            findButton(ui().content, "MENU / Zur\u00fcck")->click();
            runFor(50);
        }
        runFor(2500);  // locked
        for (int i = 0; i < 3; ++i) {
            findButton(ui().content, "MENU / Zur\u00fcck")->click();
            runFor(50);
        }
        runFor(2500);  // unlocked
        QTest::keyClick(ui().oled, Qt::Key_R, Qt::ControlModifier);
        runFor(250);
        QTest::keyClick(ui().oled, Qt::Key_F10);  // in the middle of the boot animation, where timing shows
        runFor(1550);
        QTest::keyClick(ui().oled, Qt::Key_Down);
        runFor(333);
        QTest::keyClick(ui().oled, Qt::Key_F9);  // stops and saves to the target without asking
        QVERIFY(!saveDialog());

        const QString file = readFile(path);
        for (const char* step : {"- key: [right, right]", "- key: enter", "- key: menu", "- event: rx-packet",
                                 "- event: new-message", "- snapshot: snap-1", "- page: \"GPS Course\"",
                                 "- set: {luxembourg: false}", "- reset", "- snapshot: snap-2", "- key: down", "- snapshot: end"})
            QVERIFY2(file.contains(step), qPrintable(step + QString(" missing in\n") + file));
        const FramePicture end = readFramePng(outputDir_.filePath("session.snapshots/end.png").toStdString(), 4);
        QCOMPARE(int(end.status), int(FramePicture::Status::Ok));
        QVERIFY(std::equal(std::begin(end.frame), std::end(end.frame), app_->simulator().buffer()));
        QVERIFY(QFileInfo::exists(outputDir_.filePath("session.snapshots/snap-1.png")));
        QVERIFY(!QFileInfo::exists(path + ".autosave"));

        app_.reset();  // one simulator at a time: the runner's starts afresh
        QProcess run;
        run.start(QString::fromLocal8Bit(qgetenv("VARNEL_PROGRAM")),
                  {"--run", path, "--out", outputDir_.filePath("results")});
        QVERIFY(run.waitForFinished(60000));
        const QString output = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
        QVERIFY2(run.exitCode() == 0, qPrintable(output + "\n" + file));
        QVERIFY2(output.startsWith("PASS "), qPrintable(output));
    }

    void failedSaveKeepsTheAutosaveAndSaysWhere() {
        ui().record->click();
        runFor(100);
        QTest::keyClick(ui().oled, Qt::Key_Left);
        const QString autosave = app_->recorder().autosavePath();
        ui().record->click();
        saveDialog()->reject();
        QFile blocker(outputDir_.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder would have to be
        const QString path = outputDir_.filePath("blocker/session.yaml");
        QVERIFY(!app_->recorder().save(path));
        QCOMPARE(ui().status->text(),
                 "SIMULATION: Aufnahme nicht gespeichert: " + path + " (Zwischenstand: " + autosave + ")");
        QVERIFY(readFile(autosave).contains("- key: left"));
        QVERIFY(!QFileInfo::exists(path));
        QFile::remove(autosave);
    }
};

QTEST_MAIN(RecordingTest)
#include "RecordingTest.moc"
