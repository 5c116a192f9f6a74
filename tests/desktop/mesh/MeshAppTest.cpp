#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/mesh/MeshTestSupport.h"

#include "frame/Frame.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/mesh/MeshMap.h"
#include "desktop/mesh/MeshPicture.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeView.h"
#include "desktop/mesh/RadioTimeline.h"
#include "image/Png.h"
#include "runner/SnapshotStore.h"
#include "tests/support/DecodedGif.h"
#include "tests/support/RandomActions.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <random>

namespace {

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

// Over every device: pixels of its frame now that its end picture of the recording shows otherwise.
int pixelsUnlikeTheEndPictures(HandClockedMesh& mesh, const QString& recording) {
    int differing = 0;
    for (uint32_t node : mesh.app.play().devices()) {
        Simulator& sim = mesh.device(node);
        sim.render();
        const std::string name = mesh.app.play().mesh().node(node).name;
        const std::string picture = runner::snapshotPicturePath(runner::snapshotFolderFor(recording.toStdString()),
                                                                "end-" + QString::fromStdString(name).toLower().toStdString());
        differing += differingPixels(sim.buffer(), QImage(QString::fromStdString(picture)));
    }
    return differing;
}

size_t receptionsAt(HandClockedMesh& mesh, uint32_t node) {
    size_t count = 0;
    for (const mesh::Reception& r : mesh.app.play().mesh().log().receptions) count += r.node == node;
    return count;
}

}  // namespace

// The mesh window's controller through the window's entrances: the keys and the panel on the
// device with the keys, the map's moves and switches, recording, pictures and the GIF.
class MeshAppTest : public QObject {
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
        QTest::keyClick(&mesh.window(), Qt::Key_Right);
        QCOMPARE(pages(), QList<int>({before[0] + 1, before[1], before[2], before[3]}));

        QTest::keyClick(&mesh.window(), Qt::Key_Tab);
        QCOMPARE(mesh.app.play().focus(), 1u);
        // Tab's focus shows: the device with the keys is framed in the focus yellow, the one before is not.
        mesh.app.sync();
        const auto framePixels = [&](uint32_t node) {
            const QImage picture = mesh.app.controls().grid->view(node)->grab().toImage();
            int count = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == QColor(255, 214, 0);
            return count;
        };
        QVERIFY2(framePixels(1) > 100 && framePixels(0) == 0,
                 qPrintable(QString("%1 %2").arg(framePixels(1)).arg(framePixels(0))));
        QTest::keyClick(&mesh.window(), Qt::Key_Right);
        QTest::keyClick(&mesh.window(), Qt::Key_Right);
        QCOMPARE(pages(), QList<int>({before[0] + 1, before[1] + 2, before[2], before[3]}));

        NodeView* dora = mesh.app.controls().grid->view(3);
        click(dora, dora->rect().center());
        QCOMPARE(mesh.app.play().focus(), 3u);
        mesh.app.sync();
        QVERIFY(dora->focused());
        QVERIFY(!mesh.app.controls().grid->view(1)->focused());
        QTest::keyClick(&mesh.window(), Qt::Key_Left);
        const int pageLeftOfDora = (before[3] - 1 + Simulator::pageCount()) % Simulator::pageCount();  // Left wraps
        QCOMPARE(pages(), QList<int>({before[0] + 1, before[1] + 2, before[2], pageLeftOfDora}));

        // Shift+Tab goes back; the focus wraps round.
        QTest::keyClick(&mesh.window(), Qt::Key_Tab);
        QCOMPARE(mesh.app.play().focus(), 0u);
        QTest::keyClick(&mesh.window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(mesh.app.play().focus(), 3u);
    }

    // The page jump and the test events of the panel act on the focused device only.
    void pageJumpAndEventsActOnTheFocusedDevice() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.app.focusNode(2);
        const MeshApp::Controls& ui = mesh.app.controls();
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
        QCOMPARE(receptionsAt(mesh, 3), size_t(0));
        QVERIFY(receptionsAt(mesh, 1) > 0);

        MeshMap* map = mesh.app.controls().map;
        const QPointF from = map->placeOf(3);
        const QPointF to = map->placeOf(0) + QPointF(20, 0);
        sendMouse(map, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (const QPointF at : {(from + to) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, at, map->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(map, &move);
        }
        sendMouse(map, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        const mesh::Position dropped = mesh.app.play().mesh().air().position(3);
        QVERIFY2(dropped.x < 1000, qPrintable(QString::number(dropped.x)));
        QCOMPARE(dropped.x, std::round(dropped.x));  // whole metres, as a file keeps them

        const uint64_t sentBefore = mesh.app.play().mesh().log().transmissions.size();
        mesh.sendHallo();
        QVERIFY(mesh.app.play().mesh().log().transmissions.size() > sentBefore);
        QVERIFY(receptionsAt(mesh, 3) > 0);
        QCOMPARE(mesh.device(3).previewCount(), 1);  // the second Hallo, not the first
    }

    // A right click on the map switches Ben off: he hears nothing of Anna's packet and sends nothing,
    // Carl still gets it; switched on again, he hears the next one.
    void aSwitchedOffNodeHearsNothing() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        MeshMap* map = mesh.app.controls().map;
        click(map, map->placeOf(1), Qt::RightButton);
        QVERIFY(!mesh.app.play().mesh().air().isOn(1));
        mesh.sendHallo();
        QCOMPARE(receptionsAt(mesh, 1), size_t(0));
        QCOMPARE(mesh.device(1).previewCount(), 0);
        QCOMPARE(mesh.device(2).previewCount(), 1);
        for (const mesh::Transmission& t : mesh.app.play().mesh().log().transmissions) QVERIFY(t.node != 1);

        click(map, map->placeOf(1), Qt::RightButton);
        QVERIFY(mesh.app.play().mesh().air().isOn(1));
        mesh.runFor(5000);
        mesh.sendHallo();
        QCOMPARE(mesh.device(1).previewCount(), 1);
    }

    // Restarting the mesh for a recording forgets the packet shown (its transmission is gone) and
    // where the timeline was panned to: the new mesh starts at its own beginning.
    void restartingTheMeshClearsThePacketAndTheTimelinesPlace() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.sendHallo();
        mesh.app.sync();
        const QString hint = mesh.app.controls().packet->text();
        click(mesh.app.controls().timeline, mesh.app.controls().timeline->barOf(0)->center());
        QVERIFY(mesh.app.controls().packet->text().startsWith("Paket Anna"));
        RadioTimeline* timeline = mesh.app.controls().timeline;
        timeline->zoomAt(RadioTimeline::labelWidth, 10);
        timeline->panBy(100);
        QVERIFY(!timeline->following());
        mesh.app.recorder().setTarget(outputDir_.filePath("restart.yaml"));
        mesh.app.toggleRecording();
        QCOMPARE(mesh.app.controls().packet->text(), hint);
        QVERIFY(timeline->following() && mesh.app.controls().follow->isChecked());
        QCOMPARE(timeline->endMicros(), timeline->endMicros() - timeline->startMicros());  // from the new start
        mesh.app.toggleRecording();
    }

    // A session in the mesh window, recorded: keys on two devices, the focus moving, a node switched
    // off and one moved. --run replays the file to the very frames the window showed at the end.
    void meshRecordingReplaysWithRun() {
        const QString path = outputDir_.filePath("mesh-session.yaml");
        {
            HandClockedMesh mesh;
            QVERIFY(mesh.open());
            mesh.runFor(2000);
            mesh.app.switchNode(2);
            mesh.app.recorder().setTarget(path);
            mesh.app.toggleRecording();
            QVERIFY(mesh.app.recorder().active());
            QVERIFY(!mesh.app.play().mesh().air().isOn(2));  // the new mesh starts as the window was
            mesh.runFor(6000);
            mesh.sendHallo();
            QTest::keyClick(&mesh.window(), Qt::Key_Tab);
            QTest::keyClick(&mesh.window(), Qt::Key_Down);
            mesh.runFor(300);
            mesh.app.moveNode(3, {400, 50});
            mesh.app.switchNode(2);
            mesh.app.focusNode(0);
            mesh.sendHallo();
            mesh.runFor(1000);
            mesh.app.toggleRecording();
            QVERIFY(!mesh.app.recorder().active());
            QCOMPARE(pixelsUnlikeTheEndPictures(mesh, path), 0);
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

    // "Funkprotokoll speichern…" after a recorded session writes the very radio-log.jsonl that --run
    // writes for the recording, and the timeline beside it; saving again asks before replacing them.
    void savedRadioLogEqualsRunsForTheSameSession() {
        const QString recording = outputDir_.filePath("radio-session.yaml");
        const QString saved = outputDir_.filePath("saved/radio-log.jsonl");
        QVERIFY(QDir().mkpath(outputDir_.filePath("saved")));
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(3000);
        mesh.app.recorder().setTarget(recording);
        mesh.app.toggleRecording();
        mesh.runFor(6000);
        mesh.sendHallo();
        mesh.app.moveNode(3, {700, 0});
        mesh.app.switchNode(1);
        mesh.app.focusNode(2);
        mesh.sendHallo();
        mesh.runFor(30);  // Carl's packet still on the air
        mesh.app.toggleRecording();
        const auto saveAs = [&](const QString& path) {
            QAction* save = findAction(mesh.window().menuBar(), QString::fromUtf8("Funkprotokoll speichern\u2026"));
            QVERIFY(save);
            save->trigger();
            QFileDialog* dialog = mesh.window().findChild<QFileDialog*>();
            QVERIFY(dialog);
            emit dialog->fileSelected(path);
            dialog->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        saveAs(saved);
        const QString log = readFile(saved);
        QVERIFY(log.count("\"event\":\"tx\"") >= 4);
        QVERIFY(readFile(outputDir_.filePath("saved/radio-log.svg")).startsWith("<svg"));

        mesh.runFor(2000);
        saveAs(saved);  // both exist: nothing is replaced unasked
        auto* box = mesh.window().findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), QString::fromUtf8("\u201eradio-log.jsonl\u201c und \u201eradio-log.svg\u201c gibt es schon. Ersetzen?"));
        findButton(*box, "Abbrechen")->click();
        QCOMPARE(readFile(saved), log);

        const QString results = outputDir_.filePath("radio-session-results");
        QCOMPARE(runFailure(recording, results), QString());
        QDirIterator found(results, {"radio-log.jsonl"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(found.hasNext());
        QCOMPARE(readFile(found.next()), log);
    }

    // Random sessions through the window's entrances (actions on the focused device, a change of
    // focus, a drag, a switch), each recorded: --run replays every one to the frames the window showed.
    void randomSessionsReplayWithRun() {
        QStringList recordings;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const QString path = outputDir_.filePath(QString("random-mesh-%1.yaml").arg(seed));
            HandClockedMesh mesh;
            QVERIFY(mesh.open());
            mesh.app.recorder().setTarget(path);
            mesh.app.toggleRecording();
            scenario_test::RandomActions actions(seed);
            std::mt19937 random(seed);
            for (int i = 0; i < 40; ++i) {
                const auto node = uint32_t(random() % 4);
                switch (random() % 8) {
                case 0: mesh.app.focusNode(node); break;
                case 1: mesh.app.moveNode(node, {double(random() % 1500), double(random() % 1500)}); break;
                case 2: mesh.app.switchNode(node); break;
                default: mesh.app.perform(actions.next(1));
                }
                mesh.runFor(int64_t(random() % 700));
            }
            mesh.app.toggleRecording();
            QVERIFY(!mesh.app.recorder().active());
            QVERIFY2(pixelsUnlikeTheEndPictures(mesh, path) == 0, qPrintable(readFile(path)));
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
        mesh.app.toggleRecording();
        mesh.runFor(500);
        const QString autosave = mesh.app.recorder().autosavePath();
        QVERIFY2(autosave.startsWith(state.filePath("varnel-oled-lab/varnel-mesh-")), qPrintable(autosave));
        QVERIFY(QFileInfo::exists(autosave));
        mesh.app.toggleRecording();
        QFileDialog* dialog = mesh.window().findChild<QFileDialog*>();
        QVERIFY(dialog);
        dialog->reject();
        auto* box = mesh.window().findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QVERIFY(QFileInfo::exists(autosave));  // nothing is lost before the answer
        QAbstractButton* button = findButton(*box, answer);
        QVERIFY(button);
        button->click();
        QCOMPARE(QFileInfo::exists(autosave), kept);
        if (kept) QVERIFY(mesh.app.controls().status->text().contains(autosave));
        qunsetenv("XDG_STATE_HOME");
    }

    // The picture of all devices has each one's frame, at twice its size, under its name.
    void meshPictureHoldsEveryDevice() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.app.perform(scenario::Page{2});
        const QImage picture = meshPicture(*mesh.app.controls().grid, mesh.app.play());
        const int columns = mesh.app.controls().grid->columns();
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
        QVERIFY(mesh.app.saveNodePng(path));
        QVERIFY(verifyPng(mesh.device(0).buffer(), path.toStdString(), 1));
    }

    // A GIF follows the device that had the keys when it started, on the mesh's time, also after
    // the keys went to another device, and ends on that device's own last frame.
    void gifFollowsTheDeviceFocusedAtItsStart() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.app.focusNode(1);
        mesh.app.controls().gif->click();
        QVERIFY(mesh.app.gifCapture().active());
        mesh.app.perform(scenario::Page{2});
        mesh.runFor(1500);
        mesh.app.focusNode(0);
        mesh.app.perform(scenario::Page{5});  // Anna's page: no frame of Ben's capture
        mesh.runFor(500);
        mesh.app.controls().gif->click();
        QVERIFY(!mesh.app.gifCapture().active());
        QFileDialog* dialog = mesh.window().findChild<QFileDialog*>();
        QVERIFY(dialog);
        const QString path = outputDir_.filePath("ben.gif");
        mesh.app.gifCapture().save(path);
        dialog->reject();

        DecodedGif gif;
        QVERIFY(decodeGif(path.toStdString(), gif));
        QCOMPARE(gif.totalDelay(), 200);
        Simulator& ben = mesh.device(1);
        ben.render();
        const frame::Frame last = gif.frame(gif.canvases.size() - 1, GifCapture::factor);
        QVERIFY(std::equal(last.begin(), last.end(), ben.buffer()));
        QCOMPARE(ben.pageIndex(), 2);
    }
};

DESKTOP_TEST(MeshAppTest)
#include "MeshAppTest.moc"
