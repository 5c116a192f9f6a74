#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/capture/RecordingFiles.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/single/SimApp.h"
#include "image/AtomicFile.h"
#include "image/Png.h"
#include "simulator/Simulator.h"
#include "tests/support/RandomActions.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <random>

class RecordingTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;
    HandClockedWindow window_;

    bool endsOnTheWindowsFrame(const QString& snapshots) {
        const FramePicture end = readFramePng((snapshots + "/end.png").toStdString(), 4);
        return end.status == FramePicture::Status::Ok &&
               std::equal(std::begin(end.frame), std::end(end.frame), window_.app->simulator().buffer());
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() { QVERIFY(window_.open()); }

    void cleanup() { window_.close(); }

    void f9StartsWithAResetAndShowsTheElapsedSimulatedTime() {
        window_.app->simulator().goToPage(3);
        QVERIFY(!window_.app->recorder().indicator()->isVisible());
        QTest::keyClick(window_.ui().oled, Qt::Key_F9);
        QVERIFY(window_.app->recorder().active());
        QVERIFY(window_.ui().record->isChecked());
        QVERIFY(window_.app->simulator().booting());  // restarted as RESET does
        QVERIFY(window_.app->recorder().indicator()->isVisible());
        window_.runFor(1250);
        QCOMPARE(window_.app->recorder().indicator()->text(), QString("\u25cf AUFNAHME 00:01,2"));
        window_.ui().paused->click();
        window_.runFor(5000);
        QCOMPARE(window_.app->recorder().indicator()->text(), QString("\u25cf AUFNAHME 00:01,2"));  // pause stops the clock
        QVERIFY(QFileInfo::exists(window_.app->recorder().autosavePath()));
        // Without a target, in the state folder under the user's home (the tests' own).
        const QString state = qEnvironmentVariable("XDG_STATE_HOME");
        QVERIFY(!state.isEmpty());
        QVERIFY2(window_.app->recorder().autosavePath().startsWith(state + "/varnel-oled-lab/varnel-session-"),
                 qPrintable(window_.app->recorder().autosavePath()));

        QTest::keyClick(window_.ui().oled, Qt::Key_F9);
        QVERIFY(!window_.app->recorder().active());
        QVERIFY(!window_.app->recorder().indicator()->isVisible());
        QFileDialog* dialog = window_.saveDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        const QString name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        QVERIFY2(QRegularExpression("^varnel-session-\\d{8}-\\d{6}\\.yaml$").match(name).hasMatch(), qPrintable(name));
        dialog->reject();
        QVERIFY(QFileInfo::exists(window_.app->recorder().autosavePath()));  // nothing saved: the autosave stays
        QFile::remove(window_.app->recorder().autosavePath());
    }

    // An autosave that cannot be written names the real reason (a state folder that cannot be made,
    // not the file's "No such file or directory"), and a full disk leaves no empty autosave behind.
    void anUnwritableAutosaveNamesItsReasonAndLeavesNoEmptyFile_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("the state folder cannot be made") << false;
        QTest::newRow("a full disk") << true;
    }

    void anUnwritableAutosaveNamesItsReasonAndLeavesNoEmptyFile() {
        QFETCH(bool, fullDisk);
        const QString blocked = outputDir_.filePath("state-is-a-file");
        QFile inTheWay(blocked);
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        QSignalSpy failed(&window_.app->recorder(), &Recorder::failed);
        if (fullDisk) {
            setFileWriter([](int, const void*, size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            });
        } else {
            qputenv("XDG_STATE_HOME", blocked.toLocal8Bit());
        }
        QTest::keyClick(window_.ui().oled, Qt::Key_F9);
        qputenv("XDG_STATE_HOME", state);
        setFileWriter(nullptr);
        QVERIFY(!failed.isEmpty());
        const QString message = failed.first().first().toString();
        const QString reason = fullDisk ? "No space left on device" : "cannot make " + blocked + "/varnel-oled-lab: Not a directory";
        QVERIFY2(message.contains(reason) && !message.contains("No such file"), qPrintable(message));
        QVERIFY(!QFileInfo::exists(window_.app->recorder().autosavePath()));
    }

    // Windows that start recording in the same second keep apart autosaves: each name is taken at
    // once, and a later one gets the next free number (two windows once wrote into one file).
    void autosavesOfTheSameSecondKeepApart() {
        const QString name = QStringLiteral("varnel-session-20270104-120000");
        const QStringList paths = {newAutosave(name), newAutosave(name), newAutosave(name)};
        const QString folder = autosaveFolder() + "/";
        QCOMPARE(paths, QStringList({folder + name + ".yaml.autosave", folder + name + "-2.yaml.autosave",
                                     folder + name + "-3.yaml.autosave"}));
        for (const QString& path : paths) QVERIFY(QFile::remove(path));
    }

    // Keys, MENU clicks, events, a page jump, a setting change and a RESET while recording; the file
    // plays back with --run to the very frame the window ended on.
    void recordedSessionReplaysExactly() {
        const QString path = outputDir_.filePath("session.yaml");
        window_.app->recorder().setTarget(path);
        window_.ui().record->click();
        window_.runFor(2500);  // the boot splash
        QTest::keyClick(window_.ui().oled, Qt::Key_Right);
        QTest::keyClick(window_.ui().oled, Qt::Key_Right);  // sooner than the replay's key spacing
        window_.runFor(300);
        QTest::keyClick(window_.ui().oled, Qt::Key_Return);
        window_.runFor(700);
        QTest::keyClick(window_.ui().oled, Qt::Key_Escape);
        window_.runFor(1500);
        findButton(window_.ui().content, "RX-Paket")->click();
        window_.runFor(400);
        findButton(window_.ui().content, "Neue Nachricht")->click();
        QTest::keyClick(window_.ui().oled, Qt::Key_F10);
        window_.runFor(900);
        window_.ui().pages->setCurrentIndex(4);
        emit window_.ui().pages->activated(4);
        window_.runFor(600);
        window_.ui().zone->setSelectedSegment(1);
        emit window_.ui().zone->segmentChosen(1);
        window_.runFor(800);
        for (int i = 0; i < 3; ++i) {
            findButton(window_.ui().content, "MENU / Zur\u00fcck")->click();
            window_.runFor(50);
        }
        window_.runFor(2500);  // locked
        for (int i = 0; i < 3; ++i) {
            findButton(window_.ui().content, "MENU / Zur\u00fcck")->click();
            window_.runFor(50);
        }
        window_.runFor(2500);  // unlocked
        QTest::keyClick(window_.ui().oled, Qt::Key_R, Qt::ControlModifier);
        window_.runFor(250);
        QTest::keyClick(window_.ui().oled, Qt::Key_F10);  // in the middle of the boot animation, where timing shows
        window_.runFor(1550);
        QTest::keyClick(window_.ui().oled, Qt::Key_Down);
        window_.runFor(333);
        QTest::keyClick(window_.ui().oled, Qt::Key_F9);  // stops and saves to the target without asking
        QVERIFY(!window_.saveDialog());

        const QString file = readFile(path);
        for (const char* step : {"- key: [right, right]", "- key: enter", "- key: menu", "- event: rx-packet",
                                 "- event: new-message", "- snapshot: snap-1", "- page: \"GPS Course\"",
                                 "- set: {luxembourg: false}", "- reset", "- snapshot: snap-2", "- key: down", "- snapshot: end"})
            QVERIFY2(file.contains(step), qPrintable(step + QString(" missing in\n") + file));
        QVERIFY(endsOnTheWindowsFrame(outputDir_.filePath("session.snapshots")));
        QVERIFY(QFileInfo::exists(outputDir_.filePath("session.snapshots/snap-1.png")));
        QVERIFY(!QFileInfo::exists(path + ".autosave"));

        window_.close();  // one simulator at a time: the runner's starts afresh
        const QString failure = runFailure(path, outputDir_.filePath("results"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Random actions of every kind, through the window's one entrance at random moments, in
    // recordings one after another (each starts from the settings the one before left): every
    // recording plays back with --run to the frame the window ended on.
    void randomActionsThroughTheWindowReplayExactly() {
        QStringList recordings;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const QString path = outputDir_.filePath(QString("random-%1.yaml").arg(seed));
            window_.app->recorder().setTarget(path);
            window_.ui().record->click();
            scenario_test::RandomActions actions(seed);
            std::mt19937 pauses(seed);
            for (int i = 0; i < 40; ++i) {
                window_.app->perform(actions.next(1));
                window_.runFor(int64_t(pauses() % 700));
            }
            window_.ui().record->click();
            QVERIFY(!window_.saveDialog());
            QVERIFY2(endsOnTheWindowsFrame(outputDir_.filePath(QString("random-%1.snapshots").arg(seed))),
                     qPrintable(readFile(path)));
            recordings << path;
        }
        window_.close();
        for (const QString& path : recordings) {
            const QString failure = runFailure(path, path + ".results");
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
    }

    // A name chosen in the save dialog that exists is replaced only after "Ersetzen" on a second sheet.
    void existingFileIsReplacedOnlyWhenConfirmed_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Abbrechen keeps the file") << "Abbrechen" << false;
        QTest::newRow("Ersetzen replaces it") << "Ersetzen" << true;
    }
    void existingFileIsReplacedOnlyWhenConfirmed() {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        const QString path = outputDir_.filePath(answer + ".yaml");
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("hand-written\n");
        existing.close();
        window_.ui().record->click();
        window_.runFor(100);
        const QString autosave = window_.app->recorder().autosavePath();
        window_.ui().record->click();
        QFileDialog* dialog = window_.saveDialog();
        QVERIFY(dialog);
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
        QCOMPARE(readFile(path), QString("hand-written\n"));  // nothing written before the answer

        auto* box = window_.ui().window->findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(box->text(), "\u201e" + answer + ".yaml\u201c gibt es schon. Ersetzen?");
        QAbstractButton* button = findButton(*box, answer);
        QVERIFY(button);
        button->click();
        QCOMPARE(readFile(path).startsWith("# Recorded in"), replaced);
        QCOMPARE(QFileInfo::exists(autosave), !replaced);  // an unsaved session keeps its autosave
        QFile::remove(autosave);
    }

    // Stored pictures beside the target that this recording did not make stay as they are; its own
    // snapshots take the next free name, and the file names them so.
    void othersSnapshotPicturesAreNeverReplaced() {
        const QString path = outputDir_.filePath("kept.yaml");
        QVERIFY(QDir().mkpath(outputDir_.filePath("kept.snapshots")));
        for (const char* name : {"end", "end-2"}) {
            QFile picture(outputDir_.filePath(QString("kept.snapshots/%1.png").arg(name)));
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write(name);
        }
        window_.app->recorder().setTarget(path);
        window_.ui().record->click();
        window_.runFor(2500);
        QTest::keyClick(window_.ui().oled, Qt::Key_F10);
        QTest::keyClick(window_.ui().oled, Qt::Key_F9);

        QCOMPARE(readFile(outputDir_.filePath("kept.snapshots/end.png")), QString("end"));
        QCOMPARE(readFile(outputDir_.filePath("kept.snapshots/end-2.png")), QString("end-2"));
        const QString file = readFile(path);
        QVERIFY2(file.contains("- snapshot: snap-1\n") && file.contains("- snapshot: end-3\n"), qPrintable(file));
        const FramePicture end = readFramePng(outputDir_.filePath("kept.snapshots/end-3.png").toStdString(), 4);
        QCOMPARE(int(end.status), int(FramePicture::Status::Ok));
        QVERIFY(window_.ui().status->text().contains("end \u2192 end-3"));
    }

    void failedSaveKeepsTheAutosaveAndSaysWhere() {
        window_.ui().record->click();
        window_.runFor(100);
        QTest::keyClick(window_.ui().oled, Qt::Key_Left);
        const QString autosave = window_.app->recorder().autosavePath();
        window_.ui().record->click();
        window_.saveDialog()->reject();
        QFile blocker(outputDir_.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder would have to be
        const QString path = outputDir_.filePath("blocker/session.yaml");
        QVERIFY(!window_.app->recorder().save(path));
        QCOMPARE(window_.ui().status->text(),
                 "SIMULATION: Aufnahme nicht gespeichert: " + path + " (Zwischenstand: " + autosave + ")");
        QVERIFY(readFile(autosave).contains("- key: left"));
        QVERIFY(!QFileInfo::exists(path));
        QFile::remove(autosave);
    }
};

DESKTOP_TEST(RecordingTest)
#include "RecordingTest.moc"
