#include "tests/desktop/DesktopTests.h"
#include "DesktopTestSupport.h"

#include "desktop/ElidedLabel.h"
#include "desktop/GifCapture.h"
#include "desktop/LabPopup.h"
#include "desktop/MeshMap.h"
#include "desktop/MeshRecorder.h"
#include "desktop/MeshWindow.h"
#include "desktop/NodeGrid.h"
#include "desktop/NodeView.h"
#include "desktop/RadioTimeline.h"
#include "image/Png.h"
#include "runner/ScenarioRun.h"
#include "runner/SnapshotStore.h"
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/MeshPlay.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"
#include "tests/support/DecodedGif.h"
#include "tests/support/RandomActions.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <fstream>
#include <random>

namespace {

constexpr int64_t ms = 1'000'000;

// Anna, Ben and Carl 300 m apart on a line at SF7 and 14 dBm (about 1.1 km of range), so everyone
// hears everyone; Dora far off, out of everyone's range.
const char* const lineOfDevices = R"(version: 1
mesh:
  seed: 4
  radio: {frequency: 869.525, sf: 7, bandwidth: 125, coding-rate: 5, power: 14}
  nodes:
    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}
    - {name: Ben, kind: device, at: [300, 0], channels: [Public]}
    - {name: Carl, kind: device, at: [600, 0], channels: [Public]}
    - {name: Dora, kind: device, at: [5000, 0], channels: [Public]}
steps: [home]
)";

scenario::Scenario compiled(const std::string& yaml) {
    const runner::ParsedYaml parsed = runner::parseYaml(yaml);
    const scenario::Compiled result = scenario::compile(parsed.root, "test");
    if (!result.ok()) qFatal("%s", result.errors.front().message.c_str());
    return result.scenario;
}

// Device pixels of frame that a stored snapshot picture shows otherwise (a missing picture: all).
int differingPixels(const uint8_t* frame, const QImage& picture) {
    if (picture.size() != QSize(128 * runner::snapshotFactor, 64 * runner::snapshotFactor)) return 128 * 64;
    int differing = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const bool lit = frame[(y / 8) * 128 + x] >> (y % 8) & 1;
            const QRgb shown = picture.pixel(x * runner::snapshotFactor, y * runner::snapshotFactor);
            differing += lit != (qGray(shown) > 128);
        }
    }
    return differing;
}

// A mesh window on a steady clock that the test moves by hand.
class HandClockedMesh {
public:
    explicit HandClockedMesh(const std::string& yaml = lineOfDevices)
        : window("test.yaml", compiled(yaml), [this] { return now; }) {}

    bool open() {
        window.launch();
        return QTest::qWaitForWindowActive(&window);
    }

    void runFor(int64_t milliseconds) {
        const int64_t until = now + milliseconds * ms;
        while (now < until) {
            now = std::min(until, now + 16'666'667);
            window.tick();
        }
    }

    Simulator& device(uint32_t node) { return window.play().device(node); }

    // Quick TX on the focused device: Messages, then the first channel's first preset, sent.
    void sendHallo() {
        window.perform(scenario::Page{*names::pageNamed("Messages")});
        for (int i = 0; i < 5; ++i) {
            window.perform(scenario::Keys{{names::code(names::Key::Enter)}});
            runFor(50);
        }
        runFor(2000);
    }

    // Over every device: pixels of its frame now that its end picture of the recording shows otherwise.
    int pixelsUnlikeTheEndPictures(const QString& recording) {
        int differing = 0;
        for (uint32_t node : window.play().devices()) {
            Simulator& sim = device(node);
            sim.render();
            const std::string name = window.play().mesh().node(node).name;
            const std::string picture = runner::snapshotPicturePath(runner::snapshotFolderFor(recording.toStdString()),
                                                                    "end-" + QString::fromStdString(name).toLower().toStdString());
            differing += differingPixels(sim.buffer(), QImage(QString::fromStdString(picture)));
        }
        return differing;
    }

    size_t receptionsAt(uint32_t node) {
        size_t count = 0;
        for (const mesh::Reception& r : window.play().mesh().log().receptions) count += r.node == node;
        return count;
    }

    int64_t now = 0;
    MeshWindow window;
};

}  // namespace

class MeshWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    // Keys go to the device with the focus only; Tab and a click on a display move the focus.
    void keysReachOnlyTheFocusedDevice() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);  // past every device's boot splash
        const auto pages = [&] {
            QList<int> result;
            for (uint32_t node : {0u, 1u, 2u, 3u}) result << mesh.device(node).pageIndex();
            return result;
        };
        const QList<int> before = pages();
        QTest::keyClick(&mesh.window, Qt::Key_Right);
        QCOMPARE(pages(), QList<int>({before[0] + 1, before[1], before[2], before[3]}));

        QTest::keyClick(&mesh.window, Qt::Key_Tab);
        QCOMPARE(mesh.window.play().focus(), 1u);
        QTest::keyClick(&mesh.window, Qt::Key_Right);
        QTest::keyClick(&mesh.window, Qt::Key_Right);
        QCOMPARE(pages(), QList<int>({before[0] + 1, before[1] + 2, before[2], before[3]}));

        NodeView* dora = mesh.window.controls().grid->view(3);
        click(dora, dora->rect().center());
        QCOMPARE(mesh.window.play().focus(), 3u);
        mesh.window.sync();
        QVERIFY(dora->focused());
        QVERIFY(!mesh.window.controls().grid->view(1)->focused());
        QTest::keyClick(&mesh.window, Qt::Key_Left);
        const int pageLeftOfDora = (before[3] - 1 + Simulator::pageCount()) % Simulator::pageCount();  // Left wraps
        QCOMPARE(pages(), QList<int>({before[0] + 1, before[1] + 2, before[2], pageLeftOfDora}));

        // Shift+Tab goes back; the focus wraps round.
        QTest::keyClick(&mesh.window, Qt::Key_Tab);
        QCOMPARE(mesh.window.play().focus(), 0u);
        QTest::keyClick(&mesh.window, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(mesh.window.play().focus(), 3u);
    }

    // The page jump and the test events of the panel act on the focused device only.
    void pageJumpAndEventsActOnTheFocusedDevice() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.window.focusNode(2);
        const MeshWindow::Controls& ui = mesh.window.controls();
        const int timezone = *names::pageNamed("Timezone");
        ui.pages->setCurrentIndex(timezone);
        emit ui.pages->activated(timezone);
        QCOMPARE(mesh.device(2).pageIndex(), timezone);
        QVERIFY(mesh.device(1).pageIndex() != timezone);

        const uint32_t rxBefore[] = {mesh.device(0).rxCount(), mesh.device(1).rxCount(), mesh.device(2).rxCount()};
        const int rxPacket = 1;  // "RX-Paket" in the event list
        QCOMPARE(ui.events->itemText(rxPacket), QString("RX-Paket"));
        emit ui.events->activated(rxPacket);
        QCOMPARE(mesh.device(2).rxCount(), rxBefore[2] + 1);
        QCOMPARE(mesh.device(0).rxCount(), rxBefore[0]);
        QCOMPARE(mesh.device(1).rxCount(), rxBefore[1]);
    }

    // Dragging Dora on the map next to Anna brings her into range: Anna's next packet reaches her.
    void draggingANodeChangesWhoHearsTheNextPacket() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.sendHallo();
        QCOMPARE(mesh.receptionsAt(3), size_t(0));
        QVERIFY(mesh.receptionsAt(1) > 0);

        MeshMap* map = mesh.window.controls().map;
        const QPointF from = map->placeOf(3);
        const QPointF to = map->placeOf(0) + QPointF(20, 0);
        sendMouse(map, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (const QPointF at : {(from + to) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(map, &move);
        }
        sendMouse(map, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        const mesh::Position dropped = mesh.window.play().mesh().air().position(3);
        QVERIFY2(dropped.x < 1000, qPrintable(QString::number(dropped.x)));
        QCOMPARE(dropped.x, std::round(dropped.x));  // whole metres, as a file keeps them

        const uint64_t sentBefore = mesh.window.play().mesh().log().transmissions.size();
        mesh.sendHallo();
        QVERIFY(mesh.window.play().mesh().log().transmissions.size() > sentBefore);
        QVERIFY(mesh.receptionsAt(3) > 0);
        QCOMPARE(mesh.device(3).previewCount(), 1);  // the second Hallo, not the first
    }

    // A right click on the map switches Ben off: he hears nothing of Anna's packet and sends nothing,
    // Carl still gets it; switched on again, he hears the next one.
    void aSwitchedOffNodeHearsNothing() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        MeshMap* map = mesh.window.controls().map;
        click(map, map->placeOf(1), Qt::RightButton);
        QVERIFY(!mesh.window.play().mesh().air().isOn(1));
        mesh.sendHallo();
        QCOMPARE(mesh.receptionsAt(1), size_t(0));
        QCOMPARE(mesh.device(1).previewCount(), 0);
        QCOMPARE(mesh.device(2).previewCount(), 1);
        for (const mesh::Transmission& t : mesh.window.play().mesh().log().transmissions) QVERIFY(t.node != 1);

        click(map, map->placeOf(1), Qt::RightButton);
        QVERIFY(mesh.window.play().mesh().air().isOn(1));
        mesh.runFor(5000);
        mesh.sendHallo();
        QCOMPARE(mesh.device(1).previewCount(), 1);
    }

    // Every transmission of the log is a bar in its sender's row from its start to its end; a click
    // on one names the packet and its receivers as the log has them.
    void timelineBarsMatchTheRadioLog() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.window.switchNode(3);
        mesh.sendHallo();
        mesh.window.sync();
        RadioTimeline* timeline = mesh.window.controls().timeline;
        const mesh::RadioLog& log = mesh.window.play().mesh().log();
        QVERIFY(log.transmissions.size() >= 3);  // Anna's packet and its forwards
        const double pixelsPerMicro =
            double(timeline->width() - RadioTimeline::labelWidth) / (RadioTimeline::spanMs * 1000.0);
        const double startMicros = double(timeline->endMs() - RadioTimeline::spanMs) * 1000.0;
        for (uint32_t i = 0; i < log.transmissions.size(); ++i) {
            const mesh::Transmission& t = log.transmissions[i];
            const auto bar = timeline->barOf(i);
            QVERIFY(bar);
            QCOMPARE(uint32_t((bar->center().y() - RadioTimeline::axisHeight) / RadioTimeline::rowHeight), t.node);
            QVERIFY(std::abs(bar->left() - (RadioTimeline::labelWidth + (t.startMicros - startMicros) * pixelsPerMicro)) < 0.01);
            QVERIFY(std::abs(bar->width() - std::max((t.endMicros - t.startMicros) * pixelsPerMicro, 2.0)) < 0.01);
        }
        const QRectF first = *timeline->barOf(0);
        QSignalSpy chosen(timeline, &RadioTimeline::transmissionChosen);
        click(timeline, first.center());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toUInt(), 0u);
        const QString text = mesh.window.controls().packet->text();
        QVERIFY2(text.startsWith(QString::fromUtf8("Paket Anna Nr. 1 \u00b7 Sprung 0 \u00b7 gesendet von Anna")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("\u201eHallo\u201c")), qPrintable(text));
        QStringList heard;
        for (const mesh::Reception& r : log.receptions) {
            if (r.transmission == 0 && r.outcome == mesh::Outcome::Received)
                heard << QString::fromStdString(mesh.window.play().mesh().node(r.node).name);
        }
        QCOMPARE(heard, QStringList({"Ben", "Carl"}));
        QVERIFY2(text.endsWith(QString::fromUtf8("geh\u00f6rt: Ben, Carl")), qPrintable(text));
    }

    // A session in the mesh window, recorded: keys on two devices, the focus moving, a node switched
    // off and one moved. --run replays the file to the very frames the window showed at the end.
    void meshRecordingReplaysWithRun() {
        const QString path = outputDir_.filePath("mesh-session.yaml");
        {
            HandClockedMesh mesh;
            QVERIFY(mesh.open());
            mesh.runFor(2000);
            mesh.window.switchNode(2);
            mesh.window.recorder().setTarget(path);
            mesh.window.toggleRecording();
            QVERIFY(mesh.window.recorder().active());
            QVERIFY(!mesh.window.play().mesh().air().isOn(2));  // the new mesh starts as the window was
            mesh.runFor(6000);
            mesh.sendHallo();
            QTest::keyClick(&mesh.window, Qt::Key_Tab);
            QTest::keyClick(&mesh.window, Qt::Key_Down);
            mesh.runFor(300);
            mesh.window.moveNode(3, {400, 50});
            mesh.window.switchNode(2);
            mesh.window.focusNode(0);
            mesh.sendHallo();
            mesh.runFor(1000);
            mesh.window.toggleRecording();
            QVERIFY(!mesh.window.recorder().active());
            QCOMPARE(mesh.pixelsUnlikeTheEndPictures(path), 0);
            QVERIFY(mesh.device(3).previewCount() > 0);  // Dora, moved into range, got the second one
        }
        std::ifstream in(path.toStdString());
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* line : {"mesh:\n", "    - {name: Dora, kind: device, at: [5000, 0], channels: [Public]}\n",
                                 "  - switch-off: Carl\n", "  - on: Ben\n", "  - move: {node: Dora, to: [400, 50]}\n",
                                 "  - switch-on: Carl\n", "  - snapshot: end-dora\n"})
            QVERIFY2(file.find(line) != std::string::npos, (line + file).c_str());

        QProcess run;
        run.start(QString::fromLocal8Bit(qgetenv("VARNEL_PROGRAM")), {"--run", path, "--out", outputDir_.filePath("results")});
        QVERIFY(run.waitForFinished(60000));
        const QString output = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
        QVERIFY2(run.exitCode() == 0, qPrintable(output + "\n" + QString::fromStdString(file)));
        QVERIFY2(output.startsWith("PASS "), qPrintable(output));
    }

    // Random sessions through the window's entrances (actions on the focused device, a change of
    // focus, a drag, a switch), each recorded: --run replays every one to the frames the window showed.
    void randomSessionsReplayWithRun() {
        QStringList recordings;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const QString path = outputDir_.filePath(QString("random-mesh-%1.yaml").arg(seed));
            HandClockedMesh mesh;
            QVERIFY(mesh.open());
            mesh.window.recorder().setTarget(path);
            mesh.window.toggleRecording();
            scenario_test::RandomActions actions(seed);
            std::mt19937 random(seed);
            for (int i = 0; i < 40; ++i) {
                const auto node = uint32_t(random() % 4);
                switch (random() % 8) {
                case 0: mesh.window.focusNode(node); break;
                case 1: mesh.window.moveNode(node, {double(random() % 1500), double(random() % 1500)}); break;
                case 2: mesh.window.switchNode(node); break;
                default: mesh.window.perform(actions.next(1));
                }
                mesh.runFor(int64_t(random() % 700));
            }
            mesh.window.toggleRecording();
            QVERIFY(!mesh.window.recorder().active());
            QVERIFY2(mesh.pixelsUnlikeTheEndPictures(path) == 0, qPrintable(readFile(path)));
            recordings << path;
        }
        for (const QString& path : recordings) {
            const QString failure = runFailure(path, path + ".results");
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
    }

    // A recording without a target keeps its autosave in the program's state folder under the
    // user's home, never in the shared temporary folder; a save dialog closed without a name asks,
    // and only "Verwerfen" removes it. (Every cancelled save once left one in /tmp.)
    void anUnsavedRecordingKeepsItsAutosaveInTheStateFolderUntilDiscarded_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("discarded") << "Verwerfen" << false;
        QTest::newRow("kept") << "Behalten" << true;
    }

    void anUnsavedRecordingKeepsItsAutosaveInTheStateFolderUntilDiscarded() {
        QFETCH(QString, answer);
        QFETCH(bool, kept);
        const QTemporaryDir state;
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.window.toggleRecording();
        mesh.runFor(500);
        const QString autosave = mesh.window.recorder().autosavePath();
        QVERIFY2(autosave.startsWith(state.filePath("varnel-oled-lab/varnel-mesh-")), qPrintable(autosave));
        QVERIFY(QFileInfo::exists(autosave));
        mesh.window.toggleRecording();
        QFileDialog* dialog = mesh.window.findChild<QFileDialog*>();
        QVERIFY(dialog);
        dialog->reject();
        auto* box = mesh.window.findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QVERIFY(QFileInfo::exists(autosave));  // nothing is lost before the answer
        QAbstractButton* button = findButton(*box, answer);
        QVERIFY(button);
        button->click();
        QCOMPARE(QFileInfo::exists(autosave), kept);
        if (kept) QVERIFY(mesh.window.controls().status->text().contains(autosave));
        qunsetenv("XDG_STATE_HOME");
    }

    // The picture of all devices has each one's frame, at twice its size, under its name.
    void meshPictureHoldsEveryDevice() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.window.perform(scenario::Page{2});
        const QImage picture = mesh.window.meshPicture();
        const int columns = mesh.window.controls().grid->columns();
        for (uint32_t node : {0u, 1u, 2u, 3u}) {
            const int x = 8 + int(node) % columns * (256 + 8);
            const int y = 8 + int(node) / columns * (128 + 18 + 8) + 18;
            Simulator& device = mesh.device(node);
            device.render();
            int differing = 0;
            for (int py = 0; py < 64; ++py) {
                for (int px = 0; px < 128; ++px) {
                    const bool lit = device.buffer()[(py / 8) * 128 + px] >> (py % 8) & 1;
                    differing += lit != (qRed(picture.pixel(x + 2 * px + 1, y + 2 * py + 1)) > 128);
                }
            }
            QCOMPARE(differing, 0);
        }
        const QString path = outputDir_.filePath("node.png");
        QVERIFY(mesh.window.saveNodePng(path));
        QVERIFY(verifyPng(mesh.device(0).buffer(), path.toStdString(), 1));
    }

    // A GIF follows the device that had the keys when it started, on the mesh's time, also after
    // the keys went to another device, and ends on that device's own last frame.
    void gifFollowsTheDeviceFocusedAtItsStart() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.window.focusNode(1);
        mesh.window.controls().gif->click();
        QVERIFY(mesh.window.gifCapture().active());
        mesh.window.perform(scenario::Page{2});
        mesh.runFor(1500);
        mesh.window.focusNode(0);
        mesh.window.perform(scenario::Page{5});  // Anna's page: no frame of Ben's capture
        mesh.runFor(500);
        mesh.window.controls().gif->click();
        QVERIFY(!mesh.window.gifCapture().active());
        QFileDialog* dialog = mesh.window.findChild<QFileDialog*>();
        QVERIFY(dialog);
        const QString path = outputDir_.filePath("ben.gif");
        mesh.window.gifCapture().save(path);
        dialog->reject();

        DecodedGif gif;
        QVERIFY(decodeGif(path.toStdString(), gif));
        QCOMPARE(gif.totalDelay(), 200);
        Simulator& ben = mesh.device(1);
        ben.render();
        const std::array<uint8_t, 1024> last = gif.frame(gif.canvases.size() - 1, GifCapture::factor);
        QVERIFY(std::equal(last.begin(), last.end(), ben.buffer()));
        QCOMPARE(ben.pageIndex(), 2);
    }

    // The picture in docs/mesh.md: VARNEL_DOC_PICTURES=docs writes it there.
    void windowPictureForTheDocs() {
        HandClockedMesh mesh(R"(version: 1
mesh:
  seed: 7
  radio: {frequency: 869.525, sf: 11, bandwidth: 250, coding-rate: 5, power: 22}
  nodes:
    - {name: Anna, kind: device, at: [0, 0], channels: [Public, Varnel]}
    - {name: Hill, kind: relay, at: [2500, 0]}
    - {name: Meteo, kind: bot, at: [5000, 0], channel: Varnel, answers: {meteo: "21 C, dry"}, delay: 3s}
    - {name: Ben, kind: device, at: [4800, 900], channels: [Public, Varnel]}
steps: [home]
)");
        mesh.window.resize(1400, 860);
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.window.focusNode(3);
        mesh.window.perform(scenario::Page{*names::pageNamed("Messages")});
        mesh.window.focusNode(0);
        mesh.window.perform(scenario::Page{*names::pageNamed("Messages")});
        for (uint8_t key : {13, 13, 182, 182, 13, 13, 13}) {
            mesh.window.perform(scenario::Keys{{key}});
            mesh.runFor(50);
        }
        mesh.runFor(5300);
        mesh.window.sync();
        const QImage shot = mesh.window.grab().toImage();
        QVERIFY(!shot.isNull());
        const QString folder = QString::fromLocal8Bit(qgetenv("VARNEL_DOC_PICTURES"));
        QVERIFY(shot.save((folder.isEmpty() ? outputDir_.path() : folder) + "/mesh-window.png"));
    }
};

DESKTOP_TEST(MeshWindowTest)
#include "MeshWindowTest.moc"
