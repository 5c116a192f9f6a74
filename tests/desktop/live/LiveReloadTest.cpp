#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "LiveTestSupport.h"

#include "desktop/capture/RecordingFiles.h"
#include "desktop/live/BuildRunner.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/live/LiveReload.h"
#include "desktop/live/AppLive.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/live/SourceWatcher.h"
#include "runner/ScenarioRun.h"
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/write/SessionRecording.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdio>
#include <random>

namespace {

// Long enough for the watcher's quiet spell and the file system's notices.
constexpr int settleMs = SourceWatcher::quietMilliseconds * 4;

// What the code under test writes to standard error while this lives.
class CapturedStandardError {
public:
    CapturedStandardError() {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedStandardError() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QString text() const {
        std::fflush(stderr);
        QFile written(file_.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(written.readAll()) : QString();
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

} // namespace

class LiveReloadTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir sources_;  // stands in for the source tree, which the tests never touch
    HandClockedWindow window_;
    std::unique_ptr<LiveReload> reload_;

    QString source(const QString& name) const { return sources_.filePath(name); }

    // A window with live reload that builds with command and takes program as the new build.
    bool open(const QStringList& command, const QString& program) {
        window_.app = std::make_unique<SimApp>([this] { return window_.now; });
        QDir(sources_.path()).mkpath("build");
        reload_ = std::make_unique<LiveReload>(
            *window_.app, LiveSetup{{source("page.cpp"), source("page.h")}, command, source("build"), program,
                                    sources_.filePath("state"), sources_.path()});
        window_.app->launch([this] { reload_->begin(); });
        return QTest::qWaitForWindowActive(window_.ui().window);
    }

    // A stand-in for a new build: a shell script that prints and ends as given.
    QString script(const QString& name, const QByteArray& body) {
        const QString path = source(name);
        writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    QString status() const { return window_.ui().status->text(); }

    // Alive and not merely waiting to be reaped.
    static bool running(pid_t process) {
        const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(process));
        const qsizetype state = stat.lastIndexOf(')') + 2;
        return state > 1 && state < stat.size() && stat[state] != 'Z' && stat[state] != 'X';
    }

    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What a new build does when it takes over, without building: this window goes, and a window of
    // its own replays the handed-over session and goes on from there; false when it cannot replay it.
    bool takeOver(const LiveHandover& handover) {
        reload_.reset();
        window_.close();
        window_.app = std::make_unique<SimApp>([this] { return window_.now; });
        reload_ = std::make_unique<LiveReload>(*window_.app, LiveSetup{{}, {"true"}, sources_.path(), "/nonexistent",
                                                                       sources_.filePath("state"), sources_.path()});
        bool replayed = false;
        window_.app->launch([&] { replayed = reload_->resume(handover); });
        return replayed;
    }

    // A new build takes over this window's session (its recording ends with it), handed over as to
    // a new program: the session file written at this moment and named in the handover file.
    void handOverInPlace() {
        std::optional<LiveHandover> handover;
        {
            const std::unique_ptr<LiveSubject> oldWindow = appLive(*window_.app);
            QString problem;
            QVERIFY2(oldWindow->writeSession(&problem), qPrintable(problem));
            handover = readHandover(handoverJson(oldWindow->handover()), &problem);
            QVERIFY2(handover, qPrintable(problem));
        }
        QVERIFY(takeOver(*handover));
        QVERIFY(QTest::qWaitForWindowActive(window_.ui().window));
    }

    bool statusIsRed() const {
        return window_.ui().status->palette().color(QPalette::WindowText) == QColor(255, 69, 58);
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        writeFile(source("page.cpp"), "int body() { return 1; }\n");
        writeFile(source("page.h"), "int body();\n");
        writeFile(source("notes.txt"), "not built\n");
    }

    void cleanup() {
        // A new build that took over lives on its own; the test ends it.
        if (std::unique_ptr<QProcess> successor{reload_ ? reload_->releaseSuccessor() : nullptr}) {
            successor->kill();
            successor->waitForFinished();
        }
        reload_.reset();
        window_.close();
    }

    void everySaveStyleCountsOnce_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("reports");
        QTest::newRow("truncated and written in place in pieces") << "in place" << 1;
        QTest::newRow("written beside and renamed over (vim)") << "rename" << 1;
        QTest::newRow("three saves in quick succession") << "burst" << 1;
        QTest::newRow("saved again with the same contents") << "same" << 0;
        QTest::newRow("a file outside the watched set") << "outside" << 0;
        QTest::newRow("an editor's swap file beside a source") << "swap" << 0;
    }

    void everySaveStyleCountsOnce() {
        QFETCH(QString, style);
        QFETCH(int, reports);
        SourceWatcher watcher({source("page.cpp"), source("page.h")});
        QSignalSpy changed(&watcher, &SourceWatcher::changed);
        if (style == "in place") {
            QFile file(source("page.cpp"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("int body() ");
            file.flush();
            QTest::qWait(20);
            file.write("{ return 2; }\n");
        } else if (style == "rename") {
            writeFile(source(".page.cpp.tmp"), "int body() { return 3; }\n");
            QVERIFY(QFile::remove(source("page.cpp")));
            QVERIFY(QFile::rename(source(".page.cpp.tmp"), source("page.cpp")));
        } else if (style == "burst") {
            for (int i = 0; i < 3; ++i) {
                writeFile(source("page.h"), QByteArray("int body(); // ") + QByteArray::number(i) + "\n");
                QTest::qWait(30);
            }
        } else if (style == "same") {
            writeFile(source("page.cpp"), "int body() { return 1; }\n");
        } else if (style == "outside") {
            writeFile(source("notes.txt"), "still not built\n");
        } else {
            writeFile(source(".page.cpp.swp"), "swap\n");
        }
        QTest::qWait(settleMs);
        QCOMPARE(changed.count(), reports);
        if (reports == 0) return;
        // The file replaced by a rename is watched under its name again: the next save counts too.
        writeFile(source("page.cpp"), "int body() { return 4; }\n");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, settleMs * 2);
    }

    // --run DIR --watch: a file added to the folder after the start, renamed in it or removed from it
    // counts, and so does the next edit of an added one; other names in the folder do not.
    void aWatchedFolderSeesFilesAddedRenamedAndRemoved() {
        QVERIFY(QDir(sources_.path()).mkpath("suite"));
        const QString folder = QFileInfo(source("suite")).absoluteFilePath();
        writeFile(folder + "/a.yaml", "version: 1\n");
        SourceWatcher watcher({});
        watcher.watchFolder(folder, {"*.yaml"});
        QSignalSpy changed(&watcher, &SourceWatcher::changed);
        const auto step = [&](int count, const QStringList& files) {
            QTRY_COMPARE_WITH_TIMEOUT(changed.count(), count, settleMs * 4);
            QCOMPARE(changed.last().first().toStringList(), files);
        };
        writeFile(folder + "/b.yaml", "version: 1\nsteps: []\n");
        step(1, {folder + "/b.yaml"});
        writeFile(folder + "/b.yaml", "version: 1\nsteps:\n  - page: 2\n");
        step(2, {folder + "/b.yaml"});
        QVERIFY(QFile::rename(folder + "/b.yaml", folder + "/c.yaml"));
        step(3, {folder + "/b.yaml", folder + "/c.yaml"});
        QVERIFY(QFile::remove(folder + "/a.yaml"));
        step(4, {folder + "/a.yaml"});
        writeFile(folder + "/notes.txt", "not a scenario\n");
        QTest::qWait(settleMs);
        QCOMPARE(changed.count(), 4);
    }

    void aSaveDuringABuildBuildsOnceMoreAfterIt() {
        BuildRunner builder({"sh", "-c", "sleep 0.3"}, sources_.path());
        QSignalSpy finished(&builder, &BuildRunner::buildFinished);
        builder.request();
        QVERIFY(builder.running());
        for (int i = 0; i < 3; ++i) builder.request();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 5000);
        QTest::qWait(400);
        QCOMPARE(builder.started(), 2);
        QVERIFY(finished.at(0).at(0).toBool());
    }

    void firstBuildErrorNamesFileLineAndColumn_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("first");
        QTest::newRow("compiler error after notes") << "[1/3] Building CXX object x.o\n"
                                                       "../device/screens/HomePages.cpp: In function 'f':\n"
                                                       "../device/screens/HomePages.cpp:42:7: error: expected ';' before '}' token\n"
                                                       "../device/a.cpp:1:1: error: second\n"
                                                    << "../device/screens/HomePages.cpp:42:7: expected ';' before '}' token";
        QTest::newRow("fatal error") << "x.cpp:3:10: fatal error: gone.h: No such file or directory\n"
                                     << "x.cpp:3:10: gone.h: No such file or directory";
        QTest::newRow("linker error") << "ld: undefined reference\ncollect2: error: ld returned 1 exit status\n"
                                      << "collect2: error: ld returned 1 exit status";
        QTest::newRow("nothing named") << "ninja: build stopped.\n" << "";
    }

    void firstBuildErrorNamesFileLineAndColumn() {
        QFETCH(QString, log);
        QFETCH(QString, first);
        QCOMPARE(firstBuildError(log), first);
    }

    void aBuildErrorNamesItsFileInTheRepository_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("first");
        QTest::newRow("relative to the build folder") << "../device/x.cpp:63:48: error: e\n" << "device/x.cpp:63:48: e";
        QTest::newRow("absolute, in the repository") << "/repo/device/x.cpp:1:2: error: e\n" << "device/x.cpp:1:2: e";
        QTest::newRow("generated in the build folder") << "gen/icons.h:3:4: error: e\n" << "build/gen/icons.h:3:4: e";
        QTest::newRow("outside the repository") << "/usr/include/c++/x.h:5:6: error: e\n" << "/usr/include/c++/x.h:5:6: e";
    }

    void aBuildErrorNamesItsFileInTheRepository() {
        QFETCH(QString, log);
        QFETCH(QString, first);
        QCOMPARE(firstBuildError(log, "/repo/build", "/repo"), first);
    }

    void aFailingBuildKeepsTheWindowAndShowsItsFirstError() {
        // The build fails until a file named fixed appears in the repository; it runs in build/, as
        // the real one does, so the compiler names the file from there.
        QVERIFY(open({"sh", "-c",
                      "test -f ../fixed && exit 0; echo '[1/2] Building CXX object page.o'; "
                      "echo '../page.cpp:2:5: error: expected unqualified-id'; echo 'one more line'; exit 1"},
                     script("exits.sh", "exit 4")));
        window_.app->simulator().goToPage(2);
        {
            const CapturedStandardError terminal;
            reload_->builder().request();
            QTRY_VERIFY_WITH_TIMEOUT(status().contains("Build fehlgeschlagen: page.cpp:2:5: expected unqualified-id"), 5000);
            QCOMPARE(terminal.text(), QString("varnel-simulator: Build fehlgeschlagen: page.cpp:2:5: expected unqualified-id\n"));
        }
        QVERIFY(statusIsRed());
        QVERIFY(window_.ui().window->isVisible());
        QCOMPARE(window_.app->simulator().pageIndex(), 2);
        QVERIFY(!reload_->logPanel()->isVisible());
        click(window_.ui().status, QPointF(5, 5));
        QVERIFY(reload_->logPanel()->isVisible());
        QVERIFY(reload_->buildLog().contains("one more line"));
        window_.runFor(100);
        QVERIFY(status().startsWith("Build fehlgeschlagen"));  // stays, unlike a failed save

        writeFile(source("fixed"), "");
        reload_->builder().request();
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith("Neuer Stand beendet mit Status 4"), 5000);
        QVERIFY(!status().contains("page.cpp:2:5"));
        QVERIFY(!reload_->buildLog().contains("one more line"));
    }

    void aNewProgramThatDiesLeavesTheWindowRunning_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("crashes during the replay")
            << QByteArray("echo 'replayed 1 3'; kill -SEGV $$")
            << "Neuer Stand abgest\u00fcrzt (SIGSEGV) beim Nachspielen nach 1 von 3 Eingaben; dieses Fenster l\u00e4uft weiter";
        QTest::newRow("exits during its start")
            << QByteArray("exit 4") << "Neuer Stand beendet mit Status 4 beim Start; dieses Fenster l\u00e4uft weiter";
    }

    void aNewProgramThatDiesLeavesTheWindowRunning() {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QVERIFY(open({"true"}, script("dies.sh", body)));
        window_.runFor(500);
        const uint64_t before = window_.app->recorder().sessionMs();
        QSignalSpy handedOver(reload_.get(), &LiveReload::handedOver);
        reload_->builder().request();
        QTRY_VERIFY_WITH_TIMEOUT(status().startsWith(message), 5000);
        QVERIFY(statusIsRed());
        QCOMPARE(handedOver.count(), 0);
        QVERIFY(window_.ui().window->isVisible());
        window_.runFor(500);  // time runs again
        QVERIFY(window_.app->recorder().sessionMs() >= before + 400);
    }

    void theNewBuildTakesOverAtTheSameMomentWithTheChangedPixelsMarked() {
        const QString variant = qEnvironmentVariable("VARNEL_LIVE_VARIANT");
        QVERIFY2(QFileInfo::exists(variant), "VARNEL_LIVE_VARIANT names the second build");
        QVERIFY(open({"true"}, variant));
        window_.ui().pages->setCurrentIndex(2);
        emit window_.ui().pages->activated(2);
        window_.runFor(700);
        window_.app->perform(scenario::Keys{{names::code(names::Key::Right)}});
        window_.runFor(1234);
        const int page = window_.app->simulator().pageIndex();
        QCOMPARE(page, 3);

        QSignalSpy handedOver(reload_.get(), &LiveReload::handedOver);
        writeFile(source("page.cpp"), "int body() { return 2; }\n");
        QVERIFY(handedOver.wait(30000));
        // The moment handed over: time stood still since the build ended.
        const uint8_t* frame = window_.app->simulator().buffer();
        const int cornerLit = litPixels(frame, 16, 8);
        QVERIFY(cornerLit > 0);
        const LiveReload::Takeover& takeover = reload_->takeover();
        QCOMPARE(takeover.page, page);
        QCOMPARE(takeover.sessionMs, window_.app->recorder().sessionMs());
        QCOMPARE(takeover.changedPixels, cornerLit);  // exactly the corner the second build leaves dark
        QVERIFY(QFileInfo::exists(sources_.filePath("state/session.yaml")));
    }

    // Quitting while a build runs stops the build and what it started, and waits for them, before
    // the window goes: no compiler goes on alone, and no warning of a process destroyed while running.
    void quittingDuringABuildStopsItSilently() {
        QVERIFY(open({"sh", "-c", "sleep 60 & echo $! > ../compiler.pid; wait"}, "/nonexistent"));
        reload_->builder().request();
        QTRY_VERIFY_WITH_TIMEOUT(!readAll(source("compiler.pid")).trimmed().isEmpty(), 5000);
        const pid_t compiler = pid_t(readAll(source("compiler.pid")).trimmed().toInt());
        QVERIFY(running(compiler));
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
        reload_.reset();
        window_.close();
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(!running(compiler), 5000);
    }

    // RESET, recording start and stop, a new build taking over and waits, in random order through
    // the window's own entrances: after every step the session lasts exactly the time the window's
    // clock handed over since it began, and so does its autosave. (A recording started after a
    // RESET once measured the session from a moment in its future and wrote waits without end.)
    void theSessionLastsWhatTheClockHandedOverWhateverHappens() {
        constexpr int64_t tick = scenario::SessionRecording::tickMs;
        for (uint32_t seed : {1u, 2u, 3u}) {
            QVERIFY(open({"true"}, "/nonexistent"));
            QStringList failures;  // an autosave refused, e.g. for a length no clock can have
            const auto listenForFailures = [&] {
                connect(&window_.app->recorder(), &SessionRecorder::failed, this,
                        [&failures](const QString& message) { failures << message; });
            };
            listenForFailures();
            std::mt19937 random(seed);
            const auto below = [&](int n) { return int(random() % uint32_t(n)); };
            uint64_t expected = 0;  // the model: time handed over since the session began
            QString trail;
            for (int step = 0; step < 40; ++step) {
                switch (below(5)) {
                case 0: {
                    const int64_t ms = tick * below(400);
                    window_.tickAt(window_.now + ms * HandClockedWindow::ms);
                    expected += ms;
                    trail += QStringLiteral(" wait %1").arg(ms);
                    break;
                }
                case 1:
                    QTest::keyClick(window_.ui().oled, Qt::Key_R, Qt::ControlModifier);
                    expected = 0;
                    trail += " reset";
                    break;
                case 2: {
                    const bool starting = !window_.app->recorder().active();
                    window_.app->recorder().setTarget(sources_.filePath("recorded.yaml"));
                    QTest::keyClick(window_.ui().oled, Qt::Key_F9);
                    if (starting) expected = 0;
                    trail += starting ? " record" : " stop";
                    break;
                }
                default:
                    handOverInPlace();
                    if (QTest::currentTestFailed()) return;
                    listenForFailures();
                    trail += " handover";
                    break;
                }
                const SessionRecorder& recorder = window_.app->recorder();
                const QString where = QStringLiteral("seed %1:%2").arg(seed).arg(trail);
                QVERIFY2(failures.isEmpty(), qPrintable(where + ": " + failures.join("; ")));
                QVERIFY2(recorder.sessionMs() == expected,
                         qPrintable(QStringLiteral("%1: session %2 ms, clock %3 ms").arg(where).arg(recorder.sessionMs()).arg(expected)));
                // The session as a new build would replay it lasts as long.
                const std::optional<std::string> yaml = recorder.session()->yaml(recorder.sessionMs());
                QVERIFY2(yaml, qPrintable(where));
                if (recorder.session()->steps() == 0 && expected == 0) continue;  // nothing to play yet
                const runner::ParsedYaml parsed = runner::parseYaml(*yaml);
                const scenario::Compiled compiled = scenario::compile(parsed.root, "session");
                QVERIFY2(!parsed.error && compiled.ok(), qPrintable(where + "\n" + QString::fromStdString(*yaml)));
                QCOMPARE(compiled.scenario.longestMs, expected);
            }
            cleanup();
        }
    }

    void aTakenOverWindowMarksWhatTheBuildChangedUntilTheNextInput() {
        QVERIFY(open({"true"}, "/nonexistent"));
        scenario::SessionRecording handedOver(std::string(), {1782864000, true, false, true});
        handedOver.action(800, scenario::Page{4});
        LiveHandover handover;
        handover.sessionFile = sources_.filePath("state/session.yaml");
        QVERIFY(writeRecordingText(handover.sessionFile, handedOver, 2000));
        handover.sessionMs = 2000;
        handover.geometry = QRect(70, 80, 1100, 760);
        handover.view.zoom = 2;
        handover.view.grid = true;
        handover.view.paused = true;
        handover.frame = QByteArray(1024, '\0');
        handover.buildSeconds = 2.44;
        handover.pins.click(QPoint(63, 23));
        QString problem;
        handover = readHandover(handoverJson(handover), &problem).value();  // as the file carries it
        QVERIFY(takeOver(handover));
        const SimApp::Controls& ui = window_.ui();
        QCOMPARE(window_.app->simulator().pageIndex(), 4);
        QCOMPARE(window_.app->recorder().sessionMs(), uint64_t(2000));
        QCOMPARE(ui.window->geometry(), handover.geometry);
        QCOMPARE(ui.zoom->currentIndex(), 2);
        QVERIFY(ui.grid->isChecked());
        QVERIFY(ui.paused->isChecked());
        int lit = 0;
        for (int i = 0; i < 1024; ++i) lit += std::popcount(window_.app->simulator().buffer()[i]);
        QVERIFY(lit > 0);
        QCOMPARE(reload_->changedPixels(), std::optional<int>(lit));
        QVERIFY(ui.oled->keptFrame);
        QVERIFY(status().startsWith(QString("Neu gebaut in 2,4 s \u00b7 %1 Pixel ge\u00e4ndert").arg(lit)));
        QCOMPARE(ui.oled->pins().first(), std::optional<QPoint>(QPoint(63, 23)));  // the pin survives the reload
        QVERIFY2(status().contains("Markiert x 63 \u00b7 y 23"), qPrintable(status()));

        window_.app->perform(scenario::Keys{{names::code(names::Key::Left)}});
        QVERIFY(!ui.oled->keptFrame);
        QVERIFY(!status().startsWith("Neu gebaut"));
        // The session goes on from the replayed one: its autosave holds both inputs.
        QFile session(sources_.filePath("state/session.yaml"));
        QVERIFY(session.open(QIODevice::ReadOnly));
        const QByteArray yaml = session.readAll();
        QVERIFY2(yaml.contains("page:") && yaml.contains("left"), yaml.constData());
    }

    // Each new build replays the file its handover names and goes on in it: after two takeovers the
    // third window stands where the second stood, frame for frame, on a page that both earlier
    // windows' inputs lead to, and the file begins as the first window handed it over.
    void aSessionGoesOnInTheFileItsHandoverNamesAcrossTwoTakeovers() {
        QVERIFY(open({"true"}, "/nonexistent"));
        const QString file = sources_.filePath("state/session.yaml");
        window_.app->perform(scenario::Page{2});
        window_.runFor(700);
        handOverInPlace();
        const QByteArray first = readAll(file);
        QCOMPARE(window_.app->simulator().pageIndex(), 2);
        window_.app->perform(scenario::Keys{{names::code(names::Key::Right)}});
        window_.runFor(1234);
        QCOMPARE(window_.app->simulator().pageIndex(), 3);
        const uint64_t moment = window_.app->recorder().sessionMs();
        handOverInPlace();
        QCOMPARE(window_.app->simulator().pageIndex(), 3);
        QCOMPARE(window_.app->recorder().sessionMs(), moment);
        QCOMPARE(reload_->changedPixels(), std::optional<int>(0));
        const QByteArray both = readAll(file);
        QVERIFY2(both.startsWith(first) && both.mid(first.size()).contains("right"), both.constData());
        const runner::LoadedScenario again = runner::loadScenarioFile(file.toStdString());
        QVERIFY(again.failures.empty());
        QCOMPARE(again.scenario.longestMs, moment);
    }

    // A handover right after a key: the replay spends the key's spacing, and the new window's session
    // goes on where the replay ended; the next key, taken there at once, follows the handed-over text
    // without a wait.
    void aTakeoverWithinAKeysSpacingGoesOnWhereTheReplayEnded() {
        QVERIFY(open({"true"}, "/nonexistent"));
        const QString file = sources_.filePath("state/session.yaml");
        window_.app->perform(scenario::Page{2});
        window_.runFor(700);
        window_.app->perform(scenario::Keys{{names::code(names::Key::Right)}});
        const uint64_t pressed = window_.app->recorder().sessionMs();
        handOverInPlace();
        const QByteArray handedOver = readAll(file);
        QCOMPARE(window_.app->recorder().sessionMs(), pressed + scenario::keySpacingMs);
        window_.app->perform(scenario::Keys{{names::code(names::Key::Right)}});
        QCOMPARE(window_.app->simulator().pageIndex(), 4);
        QCOMPARE(window_.app->recorder().sessionMs(), pressed + scenario::keySpacingMs);
        QCOMPARE(readAll(file), handedOver + "  - key: right\n");
    }

    // A new build refuses, before showing anything, a handover whose session file it cannot play to
    // the moment handed over, naming the file and why.
    void aHandoverIsRefusedWhenItsSessionFileCannotBeReplayed_data() {
        QTest::addColumn<QByteArray>("text");  // none: the file is missing
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << ":1:1: no such file";
        QTest::newRow("not YAML") << QByteArray("version: 1\nsteps: [home\n") << ":3:1: YAML: end of sequence flow not found";
        QTest::newRow("not a scenario") << QByteArray("version: 1\nsteps:\n  - fly: away\n") << ":3:5: unknown step \"fly\"; did you mean \"key\"?";
        QTest::newRow("ends before the moment") << QByteArray("version: 1\nsteps:\n  - wait: 1s\n")
                                                << " ends at 1s, before the moment handed over (5s)";
    }

    void aHandoverIsRefusedWhenItsSessionFileCannotBeReplayed() {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        LiveHandover handover;
        handover.sessionFile = sources_.filePath("handed-over.yaml");
        QFile::remove(handover.sessionFile);
        if (!text.isNull()) writeFile(handover.sessionFile, text);
        handover.sessionMs = 5000;
        handover.frame = QByteArray(1024, '\0');
        const CapturedStandardError terminal;
        QVERIFY(!takeOver(handover));
        QCOMPARE(terminal.text(), "varnel-simulator: this build cannot replay the session: " + handover.sessionFile + reason + "\n");
    }
};

DESKTOP_TEST(LiveReloadTest)
#include "LiveReloadTest.moc"
