#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "LiveTestSupport.h"
#include "tests/desktop/mesh/MeshTestSupport.h"

#include "frame/Frame.h"
#include "desktop/live/AppLive.h"
#include "desktop/live/BuildRunner.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/live/LiveReload.h"
#include "desktop/live/MeshFileReload.h"
#include "desktop/live/MeshLive.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeView.h"
#include "runner/ScenarioRun.h"
#include "scenario/play/MeshPlay.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QDockWidget>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <vector>

namespace {

// Long enough for the watcher's quiet spell and the file system's notices.
constexpr int settleMs = 2000;

// Anna and Ben 300 m apart, the relay Hill between Ben and Carl, Dora far off, out of everyone's range.
const QByteArray meshWithRelay = QByteArray::fromStdString(
    "version: 1\nsteps: [home]\n" + shortRangeMesh(9, "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
                                                      "    - {name: Ben, kind: device, at: [300, 0], channels: [Public]}\n"
                                                      "    - {name: Hill, kind: relay, at: [600, 0]}\n"
                                                      "    - {name: Carl, kind: device, at: [900, 0], channels: [Public]}\n"
                                                      "    - {name: Dora, kind: device, at: [6000, 0], channels: [Public]}\n"));

// What a test compares of a mesh before and after a takeover: every device's page and frame,
// every node's place and switch, the keys, the clock and the radio log's length.
struct MeshState {
    uint64_t nowMs = 0;
    uint32_t focus = 0;
    std::vector<int> pages;
    std::vector<frame::Frame> frames;
    std::vector<double> xs;
    std::vector<bool> on;
    size_t transmissions = 0;
    size_t receptions = 0;

    static MeshState of(scenario::MeshPlay& play) {
        MeshState state;
        state.nowMs = play.mesh().nowMs();
        state.focus = play.focus();
        for (uint32_t node : play.devices()) {
            Simulator& device = play.device(node);
            device.render();
            state.pages.push_back(device.pageIndex());
            frame::Frame frame;
            std::copy(device.buffer(), device.buffer() + 1024, frame.begin());
            state.frames.push_back(frame);
        }
        for (uint32_t node = 0; node < play.mesh().size(); ++node) {
            state.xs.push_back(play.mesh().air().position(node).x);
            state.on.push_back(play.mesh().air().isOn(node));
        }
        state.transmissions = play.mesh().log().transmissions.size();
        state.receptions = play.mesh().log().receptions.size();
        return state;
    }
    bool operator==(const MeshState&) const = default;
};

QString describe(const MeshState& s) {
    QStringList pages;
    for (int page : s.pages) pages << QString::number(page);
    QStringList xs;
    for (double x : s.xs) xs << QString::number(x);
    QStringList on;
    for (bool o : s.on) on << (o ? "on" : "off");
    return QStringLiteral("at %1 ms, keys %2, pages %3, x %4, %5, %6 sent, %7 heard")
        .arg(s.nowMs)
        .arg(s.focus)
        .arg(pages.join(' '), xs.join(' '), on.join(' '))
        .arg(s.transmissions)
        .arg(s.receptions);
}

}  // namespace

class MeshLiveTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir folder_;
    std::unique_ptr<HandClockedMesh> mesh_;
    std::unique_ptr<LiveReload> reload_;

    QString meshFile() const { return folder_.filePath("mesh.yaml"); }

    std::unique_ptr<HandClockedMesh> meshOn(const scenario::Scenario& scenario) {
        return std::make_unique<HandClockedMesh>(meshFile().toStdString(), scenario);
    }

    LiveSetup setup(const QStringList& command, const QString& program) const {
        return LiveSetup{{folder_.filePath("page.cpp")}, command, folder_.path(), program, folder_.filePath("state"),
                         folder_.path()};
    }

    // The mesh window of mesh.yaml with live reload, building with command and starting program.
    bool open(const QStringList& command, const QString& program) {
        mesh_ = meshOn(runner::loadScenarioFile(meshFile().toStdString()).scenario);
        reload_ = std::make_unique<LiveReload>(appLive(mesh_->app), setup(command, program));
        reload_->begin();
        return mesh_->open();
    }

    void runFor(int64_t milliseconds) { mesh_->runFor(milliseconds); }

    // Anna sends the first Quick TX preset; then the keys go to Carl, Dora is dragged next to
    // Anna, the relay Hill is switched off and Carl goes to page 2: a session of every kind of mesh input.
    void workTheMesh() {
        runFor(6000);
        mesh_->sendHallo(700);
        mesh_->app.focusNode(3);
        mesh_->app.moveNode(4, mesh::Position{100, 0});
        mesh_->app.switchNode(2);
        mesh_->app.perform(scenario::Page{2});
        runFor(1234);
    }

    QString status() const { return mesh_->app.controls().status->text(); }
    bool statusIsRed() const {
        return mesh_->app.controls().status->palette().color(QPalette::WindowText) == statusFailureColour();
    }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        writeFile(meshFile(), meshWithRelay);
        writeFile(folder_.filePath("page.cpp"), "int body() { return 1; }\n");
    }

    void cleanup() {
        if (std::unique_ptr<QProcess> successor{reload_ ? reload_->releaseSuccessor() : nullptr}) {
            successor->kill();
            successor->waitForFinished();
        }
        reload_.reset();
        mesh_.reset();
    }

    // A new build's window, as the new program builds it from the handover file: every device on
    // its page and frame, the dragged node where it was dropped, the switched-off node off, the keys
    // with the same device, the radio log as long, the same simulated moment, the window's place and
    // zoom; nothing changed, so nothing is marked, and the session goes on from there.
    void aNewBuildTakesOverTheMeshAtTheSameMoment() {
        QVERIFY(open({"true"}, "/nonexistent"));
        workTheMesh();
        mesh_->app.controls().zoom->setCurrentIndex(1);
        mesh_->window().setGeometry(QRect(40, 50, 1300, 850));
        const MeshState before = MeshState::of(mesh_->app.play());
        QCOMPARE(before.focus, 3u);
        QVERIFY(!before.on[2]);
        QVERIFY(before.transmissions > 0);

        const std::unique_ptr<LiveSubject> oldWindow = appLive(mesh_->app);
        QString problem;
        const LiveHandover handover = readHandover(handoverJson(oldWindow->handover()), &problem).value();
        QVERIFY2(oldWindow->writeSession(&problem), qPrintable(problem));
        reload_.reset();
        mesh_.reset();  // one mesh per process: the devices' statics are swapped per mesh

        const std::optional<runner::LoadedScenario> session = LiveReload::replayableSession(handover);
        QVERIFY(session);
        mesh_ = meshOn(session->scenario);
        reload_ = std::make_unique<LiveReload>(appLive(mesh_->app), setup({"true"}, "/nonexistent"));
        QVERIFY(reload_->replay(handover, *session));
        mesh_->app.launch();
        const MeshState after = MeshState::of(mesh_->app.play());
        QVERIFY2(after == before, qPrintable(describe(before) + "\n" + describe(after)));
        QCOMPARE(mesh_->app.recorder().sessionMs(), handover.sessionMs);
        QCOMPARE(mesh_->window().geometry(), QRect(40, 50, 1300, 850));
        QCOMPARE(mesh_->app.controls().zoom->currentIndex(), 1);
        QCOMPARE(reload_->changedPixels(), std::optional<int>(0));
        QVERIFY(mesh_->app.controls().grid->view(3)->focused());

        // The next input ends the marks, and it belongs to the session the new window goes on with.
        QVERIFY(mesh_->app.controls().grid->view(0)->reloadMarks);
        mesh_->app.perform(scenario::Keys{{names::code(names::Key::Right)}});
        QVERIFY(!mesh_->app.controls().grid->view(0)->reloadMarks);
        QVERIFY(!reload_->changedPixels());
        const std::optional<std::string> yaml = mesh_->app.recorder().session()->yaml(mesh_->app.recorder().sessionMs());
        QVERIFY(yaml && yaml->find("switch-off: Hill") != std::string::npos && yaml->find("right") != std::string::npos);
    }

    // A device's marks compare the frame handed over with the new build's at that moment: they stay
    // while it shows that frame and go when it draws another (the mesh moved on), so its own traffic
    // is never marked as the edit's.
    void aDevicesMarksGoWhenItDrawsAnew() {
        NodeView view("Anna");
        frame::Frame handedOver{}, replayed{}, later{};
        replayed[0] = 1;
        later[1] = 1;
        view.showFrame(replayed.data());
        view.reloadMarks = handedOver;
        view.keptFrame = handedOver;  // "Frame merken" stays
        view.showFrame(replayed.data());
        QVERIFY(view.reloadMarks);
        view.showFrame(later.data());
        QVERIFY(!view.reloadMarks);
        QVERIFY(view.keptFrame);
    }

    // The real thing: a build (that builds nothing) starts the second build of the program, which
    // replays the mesh session and shows it; the pixels it reports changed are exactly the top-left
    // corners that the second build leaves dark, over all devices.
    void aNewProgramTakesOverTheMeshWithTheChangedPixelsMarked() {
        const QString variant = qEnvironmentVariable("VARNEL_LIVE_VARIANT");
        QVERIFY2(QFileInfo::exists(variant), "VARNEL_LIVE_VARIANT names the second build");
        QVERIFY(open({"true"}, variant));
        workTheMesh();
        QSignalSpy handedOver(reload_.get(), &LiveReload::handedOver);
        writeFile(folder_.filePath("page.cpp"), "int body() { return 2; }\n");
        QVERIFY(handedOver.wait(30000));
        int cornersLit = 0;
        for (uint32_t node : mesh_->app.play().devices()) {
            Simulator& device = mesh_->app.play().device(node);
            device.render();
            cornersLit += litPixels(device.buffer(), 16, 8);
        }
        QVERIFY(cornersLit > 0);
        const LiveReload::Takeover& takeover = reload_->takeover();
        QCOMPARE(takeover.sessionMs, mesh_->app.recorder().sessionMs());
        QCOMPARE(takeover.page, 2);  // Carl's, who has the keys
        QCOMPARE(takeover.changedPixels, cornersLit);
    }

    // A build that fails, or a new program that crashes, leaves the mesh window running with the
    // reason in red, as in the single window; a click on a build error opens the build log.
    void aFailedReloadKeepsTheMeshWindow_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("message");
        QTest::newRow("the build fails") << QStringList{"sh", "-c", "echo 'page.cpp:2:5: error: expected unqualified-id'; exit 1"}
                                         << QByteArray() << "Build fehlgeschlagen: page.cpp:2:5: expected unqualified-id";
        QTest::newRow("the new program crashes")
            << QStringList{"true"} << QByteArray("kill -SEGV $$")
            << "Neuer Stand abgest\u00fcrzt (SIGSEGV) beim Start; dieses Fenster l\u00e4uft weiter";
    }

    void aFailedReloadKeepsTheMeshWindow() {
        QFETCH(QStringList, command);
        QFETCH(QByteArray, program);
        QFETCH(QString, message);
        const QString script = folder_.filePath("crashes.sh");
        writeFile(script, "#!/bin/sh\n" + program + "\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        QVERIFY(open(command, program.isEmpty() ? "/nonexistent" : script));
        runFor(500);
        QSignalSpy handedOver(reload_.get(), &LiveReload::handedOver);
        reload_->builder().request();
        QTRY_VERIFY2_WITH_TIMEOUT(status().startsWith(message), qPrintable(status()), 5000);
        QVERIFY(statusIsRed());
        QCOMPARE(handedOver.count(), 0);
        QVERIFY(mesh_->window().isVisible());
        const uint64_t before = mesh_->app.play().mesh().nowMs();
        runFor(500);  // time runs again
        QVERIFY(mesh_->app.play().mesh().nowMs() >= before + 400);
        if (!program.isEmpty()) return;
        click(mesh_->app.controls().status, QPointF(5, 5));
        QVERIFY(reload_->logPanel()->isVisible());
    }

    // A saved mesh file restarts the mesh from it, the keys staying with Carl by name and the window
    // in its place; a broken save (also one renamed over the file) keeps the running mesh and names
    // the mistake's place in red; the next good save restarts again.
    void aSavedMeshFileRestartsTheMeshAndABrokenOneKeepsIt() {
        QVERIFY(open({"true"}, "/nonexistent"));
        new MeshFileReload(mesh_->app);
        mesh_->app.focusNode(3);
        runFor(3000);
        mesh_->window().setGeometry(QRect(30, 40, 1200, 800));
        QByteArray withEmil = meshWithRelay;
        withEmil += "    - {name: Emil, kind: device, at: [1200, 0], channels: [Public]}\n";
        withEmil.replace("Anna, kind", "Aaron, kind");
        writeFile(meshFile(), withEmil);
        QTRY_VERIFY_WITH_TIMEOUT(mesh_->app.play().devices().size() == 5, settleMs);
        QCOMPARE(mesh_->app.controls().grid->nodes().size(), size_t(5));
        QCOMPARE(mesh_->app.play().mesh().node(0).name, std::string("Aaron"));
        QCOMPARE(mesh_->app.play().mesh().node(mesh_->app.play().focus()).name, std::string("Carl"));
        QCOMPARE(mesh_->app.play().mesh().nowMs(), uint64_t(0));
        QCOMPARE(mesh_->window().geometry(), QRect(30, 40, 1200, 800));
        QVERIFY2(status().startsWith("Mesh neu gestartet aus"), qPrintable(status()));
        QVERIFY(!statusIsRed());
        // The kept session is the new mesh's, so that a new build replays this one.
        QVERIFY(mesh_->app.recorder().session()->meshSection().find("Emil") != std::string::npos);

        struct Save {
            const char* how;
            QByteArray text;
            QString place;
        };
        const std::vector<Save> broken{
            {"in place", QByteArray(withEmil).replace("Emil, kind: device", "Emil, kind: toaster"), "mesh.yaml:12:"},
            {"renamed over", QByteArray(withEmil).replace("power: 14", "power: loud"), "mesh.yaml:5:"},
        };
        for (const Save& save : broken) {
            runFor(1000);
            const uint64_t running = mesh_->app.play().mesh().nowMs();
            if (QByteArray(save.how) == "in place") {
                writeFile(meshFile(), save.text);
            } else {
                writeFile(meshFile() + ".new", save.text);
                QVERIFY(QFile::remove(meshFile()));
                QVERIFY(QFile::rename(meshFile() + ".new", meshFile()));
            }
            QTRY_VERIFY2_WITH_TIMEOUT(status().contains(save.place), qPrintable(save.how + QString(": ") + status()), settleMs);
            QVERIFY2(status().startsWith("Mesh l\u00e4uft weiter: "), qPrintable(status()));
            QVERIFY(statusIsRed());
            QCOMPARE(mesh_->app.play().devices().size(), size_t(5));
            QVERIFY(mesh_->app.play().mesh().nowMs() >= running);
        }
        writeFile(meshFile(), meshWithRelay);  // the path is watched again after the rename
        QTRY_VERIFY_WITH_TIMEOUT(mesh_->app.play().devices().size() == 4, settleMs);
        QCOMPARE(mesh_->app.controls().grid->nodes().size(), size_t(4));
        QVERIFY(!statusIsRed());
    }
};

DESKTOP_TEST(MeshLiveTest)
#include "MeshLiveTest.moc"
