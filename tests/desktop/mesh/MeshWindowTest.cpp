#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/mesh/MeshMap.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/MeshWindow.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeView.h"
#include "desktop/mesh/RadioTimeline.h"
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

#include <cmath>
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

// The shipped two-hop example's mesh, where Ben stands 300 m north of 200 m west of Meteo, with
// Ben's channels.
std::string twoHops(const std::string& benChannels = "Public") {
    return R"(version: 1
mesh:
  seed: 7
  radio: {frequency: 869.525, sf: 11, bandwidth: 250, coding-rate: 5, power: 22}
  nodes:
    - {name: Anna, kind: device, at: [0, 0], channels: [Public, Varnel]}
    - {name: Hill, kind: relay, at: [2500, 0]}
    - {name: Meteo, kind: bot, at: [5000, 0], channel: Varnel, answers: {meteo: "21 C, dry"}, delay: 3s}
    - {name: Ben, kind: device, at: [4800, 300], channels: [)" + benChannels + R"(]}
steps: [home]
)";
}

// 64 nodes on a town's 8 x 8 blocks 250 m apart, each moved a little off its corner so that no two
// names line up; devices where the block's row and column add up to a multiple of 64 / devices
// (8: a corner and a diagonal, 32: a chessboard's white squares), relays elsewhere.
std::string sixtyFourNodes(int devices) {
    std::string yaml = "version: 1\nmesh:\n  seed: 5\n"
                       "  radio: {frequency: 869.525, sf: 7, bandwidth: 125, coding-rate: 5, power: 14}\n  nodes:\n";
    std::mt19937 random(64);
    std::uniform_int_distribution<int> offset(-60, 60);
    int deviceCount = 0;
    for (int node = 0; node < 64; ++node) {
        const bool device = (node % 8 + node / 8) % (64 / devices) == 0;
        const std::string name = device ? "Device " + std::to_string(++deviceCount) : "Relay " + std::to_string(node + 1);
        const int x = node % 8 * 250 + offset(random), y = node / 8 * 250 + offset(random);
        yaml += "    - {name: " + name + ", kind: " + (device ? "device, channels: [Public]" : "relay") + ", at: [" +
                std::to_string(x) + ", " + std::to_string(y) + "]}\n";
    }
    return yaml + "steps: [home]\n";
}

// Every node's name on the map, with the first name that covers a node's symbol or another name.
QString coveredByAName(const MeshMap& map, uint32_t nodes) {
    const std::vector<std::optional<QRectF>> names = map.labelBoxes();
    for (uint32_t node = 0; node < nodes; ++node) {
        if (!names[node]) continue;
        for (uint32_t other = 0; other < nodes; ++other) {
            if (names[node]->intersects(map.markOf(other))) {
                return QStringLiteral("%1's name covers node %2").arg(node).arg(other);
            }
            if (other != node && names[other] && names[node]->intersects(*names[other])) {
                return QStringLiteral("the names of %1 and %2 overlap").arg(node).arg(other);
            }
        }
    }
    return {};
}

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

    // In the two-hop example Ben's name lay under Meteo's diamond; now every name is written, and
    // none covers a node.
    void namesOnTheMapCoverNoNode() {
        HandClockedMesh mesh(twoHops());
        QVERIFY(mesh.open());
        const MeshMap& map = *mesh.window.controls().map;
        QVERIFY2(coveredByAName(map, 4).isEmpty(), qPrintable(coveredByAName(map, 4)));
        const std::vector<std::optional<QRectF>> names = map.labelBoxes();
        QVERIFY(std::all_of(names.begin(), names.end(), [](const auto& name) { return name.has_value(); }));
    }

    // A drop moves the dragged node only: the others stay where they are drawn, though the node now
    // lies far outside the section fitted at the start. "Karte einpassen" fits the map again.
    void aDropMovesOnlyTheDroppedNodeAndFittingIsAsked() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        MeshMap* map = mesh.window.controls().map;
        const std::vector<QPointF> before{map->placeOf(0), map->placeOf(1), map->placeOf(2)};
        const QPointF from = map->placeOf(3);
        const QPointF to(map->width() - 12.0, 12.0);  // far out to the north-east
        sendMouse(map, QEvent::MouseButtonPress, from, Qt::LeftButton);
        QMouseEvent move(QEvent::MouseMove, to, map->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(map, &move);
        QCOMPARE(map->pointedNode(), std::optional<uint32_t>(3));  // its range and place are shown meanwhile
        sendMouse(map, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        QVERIFY(mesh.window.play().mesh().air().position(3).y > 0);
        for (uint32_t node = 0; node < 3; ++node) QCOMPARE(map->placeOf(node), before[node]);
        QVERIFY((map->placeOf(3) - to).manhattanLength() < 2);

        QAction* fit = findAction(mesh.window.menuBar(), QStringLiteral("Karte einpassen"));
        QVERIFY(fit);
        QCOMPARE(fit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        fit->trigger();
        QVERIFY(map->placeOf(0) != before[0]);
        for (uint32_t node = 0; node < 4; ++node) {
            QVERIFY2(map->rect().adjusted(20, 20, -20, -20).contains(map->placeOf(node).toPoint()),
                     qPrintable(QString::number(node)));
        }
    }

    // In a crowd some names find no room; the mouse over such a node writes its name below it, and
    // moving away takes it off again.
    void aLeftOutNameShowsOnHover() {
        HandClockedMesh mesh(sixtyFourNodes(8));
        QVERIFY(mesh.open());
        MeshMap* map = mesh.window.controls().map;
        const std::vector<std::optional<QRectF>> names = map->labelBoxes();
        const auto leftOut = std::find(names.begin(), names.end(), std::nullopt);
        QVERIFY(leftOut != names.end());
        const uint32_t node = uint32_t(leftOut - names.begin());
        // Light pixels (the names' grey, not the links' blue or the range's tint) just below the node.
        const QRect below = QRectF(map->markOf(node).bottomLeft(), QSizeF(map->markOf(node).width(), 14)).toAlignedRect();
        const auto lightPixels = [&] {
            const QImage shown = map->grab(below).toImage();
            int light = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) light += qGray(shown.pixel(x, y)) > 170;
            }
            return light;
        };
        const int before = lightPixels();
        hover(map, map->placeOf(node));
        QCOMPARE(map->pointedNode(), std::optional<uint32_t>(node));
        QVERIFY2(lightPixels() > before + 10, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(lightPixels())));
        hover(map, QPointF(map->width() / 2.0, map->height() - 2.0));
        QCOMPARE(map->pointedNode(), std::nullopt);
        QCOMPARE(lightPixels(), before);
    }

    void aLargeMeshFitsAFullHdScreen_data() {
        QTest::addColumn<int>("devices");
        QTest::newRow("8 devices") << 8;
        QTest::newRow("32 devices: the grid scrolls") << 32;
    }

    // 64 nodes fit a 1920 x 1080 screen, with the map at least a third of the window's height and
    // every device at least at its display's own size, at the window's first size and on such a
    // screen; the names that find room cover nothing.
    void aLargeMeshFitsAFullHdScreen() {
        QFETCH(int, devices);
        HandClockedMesh mesh(sixtyFourNodes(devices));
        QVERIFY(mesh.open());
        const QSize least = mesh.window.minimumSizeHint().expandedTo(mesh.window.minimumSize());
        QVERIFY2(least.width() <= 1920 && least.height() <= 1080,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        for (const QSize size : {mesh.window.size(), QSize(1920, 1080)}) {
            mesh.window.resize(size);
            QApplication::processEvents();
            const QSize shown = mesh.window.size();
            QVERIFY2(shown.width() <= 1920 && shown.height() <= 1080,
                     qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
            const MeshMap& map = *mesh.window.controls().map;
            QVERIFY2(map.height() * 3 >= shown.height(),
                     qPrintable(QStringLiteral("map %1 of %2").arg(map.height()).arg(shown.height())));
            QVERIFY2(coveredByAName(map, 64).isEmpty(), qPrintable(coveredByAName(map, 64)));
            for (uint32_t node : mesh.window.play().devices()) {
                const NodeView* view = mesh.window.controls().grid->view(node);
                QVERIFY2(view->width() >= 128 + 2 * NodeView::margin &&
                             view->height() >= 64 + NodeView::titleHeight + 2 * NodeView::margin,
                         qPrintable(QStringLiteral("%1 x %2").arg(view->width()).arg(view->height())));
            }
        }
        if (devices != 8) return;
        // The picture in docs/mesh.md, on such a screen.
        const QString folder = QString::fromLocal8Bit(qgetenv("VARNEL_DOC_PICTURES"));
        // A palette of 256 colours keeps the full-screen picture small.
        const QImage shot = mesh.window.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        QVERIFY(shot.save((folder.isEmpty() ? outputDir_.path() : folder) + "/mesh-64-nodes.png"));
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
        const double startMicros = double(timeline->startMicros());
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

    // Where bars are drawn thinner than a hand can aim, each still answers a click over 6 px, and
    // where two such areas overlap the bar nearer the mouse wins (the newer one used to).
    void timelineBarsAnswerOverAHandsWidthNearestFirst() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.window.switchNode(1);  // Ben and Carl off: Anna's row holds her two packets alone
        mesh.window.switchNode(2);
        mesh.sendHallo();
        mesh.sendHallo();
        mesh.window.controls().paused->click();
        mesh.window.step(600'000);  // a run long enough to zoom out over
        RadioTimeline* timeline = mesh.window.controls().timeline;
        const auto& sent = mesh.window.play().mesh().log().transmissions;
        QCOMPARE(sent.size(), size_t(2));
        // Zoomed out until 3 px lie between Anna's two bars, each drawn 2 px wide.
        const double plot = timeline->width() - RadioTimeline::labelWidth;
        const uint64_t apart = sent[1].startMicros - sent[0].startMicros;
        const auto span = uint64_t(double(apart) * plot / 5.0);
        timeline->showSpan(sent[1].endMicros + span / 2, span);
        const QRectF first = *timeline->barOf(0);
        const QRectF second = *timeline->barOf(1);
        QCOMPARE(first.width(), 2.0);
        QVERIFY2(std::abs(second.left() - first.right() - 3.0) < 0.1, qPrintable(QString::number(second.left() - first.right())));
        QCOMPARE(timeline->hitAreaOf(0)->width(), RadioTimeline::hitWidth);
        const double y = first.center().y();
        struct Case {
            double x;
            std::optional<uint32_t> chosen;
        };
        for (const Case& c : {Case{first.left() - 1.9, 0u}, Case{first.left() - 2.1, std::nullopt},
                              Case{first.right() + 1.0, 0u}, Case{second.left() - 1.0, 1u},
                              Case{second.right() + 1.9, 1u}, Case{second.right() + 2.1, std::nullopt},
                              Case{first.center().x(), 0u}}) {
            QVERIFY2(timeline->transmissionAt({c.x, y}) == c.chosen, qPrintable(QString::number(c.x - first.left())));
        }
        QSignalSpy chosen(timeline, &RadioTimeline::transmissionChosen);
        click(timeline, {first.right() + 1.0, y});
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toUInt(), 0u);
    }

    // The wheel (with or without Ctrl) zooms time, around the mouse or, while following, around the
    // present; a drag pans, stops following and chooses no packet; "Folgen" and a double click bring
    // the present back.
    void timelineZoomsPansAndFollows() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.sendHallo();
        mesh.window.controls().paused->click();
        mesh.window.step(52'000);
        RadioTimeline* timeline = mesh.window.controls().timeline;
        LabButton* follow = mesh.window.controls().follow;
        const double plot = timeline->width() - RadioTimeline::labelWidth;
        const auto shown = [&] { return double(timeline->endMicros() - timeline->startMicros()); };
        const auto timeAt = [&](double x) { return double(timeline->startMicros()) + (x - RadioTimeline::labelWidth) * shown() / plot; };
        const auto wheel = [&](double x, int notches, Qt::KeyboardModifiers modifiers) {
            QWheelEvent event({x, 20}, timeline->mapToGlobal(QPointF(x, 20)), {}, {0, 120 * notches}, Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(timeline, &event);
        };
        const uint64_t present = mesh.window.play().mesh().nowMs() * 1000;
        QVERIFY(timeline->following() && follow->isChecked());
        QCOMPARE(timeline->endMicros(), (present + 999'999) / 1'000'000 * 1'000'000);

        for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ControlModifier}) {
            wheel(200, 2, modifier);  // following: the present stays in view at the right edge
            QVERIFY(timeline->following());
            QVERIFY(timeline->endMicros() >= present && double(timeline->endMicros() - present) <= shown() / 30);
            QCOMPARE(shown(), double(std::llround(30e6 / 1.5625)));
            wheel(200, -2, modifier);
        }

        QSignalSpy chosen(timeline, &RadioTimeline::transmissionChosen);
        const double before = timeAt(RadioTimeline::labelWidth);
        const double span = shown();
        sendMouse(timeline, QEvent::MouseButtonPress, {300, 20}, Qt::LeftButton);
        for (const QPointF at : {QPointF(350, 20), QPointF(400, 20)}) {
            QMouseEvent move(QEvent::MouseMove, at, timeline->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(timeline, &move);
        }
        sendMouse(timeline, QEvent::MouseButtonRelease, {400, 20}, Qt::LeftButton);
        QVERIFY(!timeline->following() && !follow->isChecked());
        QCOMPARE(chosen.count(), 0);
        QVERIFY(std::abs(before - timeAt(RadioTimeline::labelWidth) - 100 * span / plot) < 2);  // 100 px earlier

        const uint64_t panned = timeline->endMicros();
        mesh.window.step(5000);
        QCOMPARE(timeline->endMicros(), panned);  // not following: the view stays where it was put
        const double under = timeAt(250);
        wheel(250, 3, Qt::NoModifier);
        QVERIFY(std::abs(timeAt(250) - under) < 2);
        QCOMPARE(shown(), double(std::llround(span / std::pow(1.25, 3))));
        const double left = timeAt(RadioTimeline::labelWidth);
        wheel(250, 1, Qt::ShiftModifier);  // a tenth of the plot earlier
        QVERIFY(std::abs(left - timeAt(RadioTimeline::labelWidth) - shown() / 10) < 2);

        follow->click();
        QVERIFY(timeline->following());
        QVERIFY(timeline->endMicros() >= mesh.window.play().mesh().nowMs() * 1000);
        wheel(250, -20, Qt::NoModifier);
        QTest::mouseDClick(timeline, Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(shown(), RadioTimeline::spanMs * 1000.0);
    }

    // Restarting the mesh for a recording forgets the packet shown (its transmission is gone) and
    // where the timeline was panned to: the new mesh starts at its own beginning.
    void restartingTheMeshClearsThePacketAndTheTimelinesPlace() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.sendHallo();
        mesh.window.sync();
        const QString hint = mesh.window.controls().packet->text();
        click(mesh.window.controls().timeline, mesh.window.controls().timeline->barOf(0)->center());
        QVERIFY(mesh.window.controls().packet->text().startsWith("Paket Anna"));
        RadioTimeline* timeline = mesh.window.controls().timeline;
        timeline->zoomAt(RadioTimeline::labelWidth, 10);
        timeline->panBy(100);
        QVERIFY(!timeline->following());
        mesh.window.recorder().setTarget(outputDir_.filePath("restart.yaml"));
        mesh.window.toggleRecording();
        QCOMPARE(mesh.window.controls().packet->text(), hint);
        QVERIFY(timeline->following() && mesh.window.controls().follow->isChecked());
        QCOMPARE(timeline->endMicros(), timeline->endMicros() - timeline->startMicros());  // from the new start
        mesh.window.toggleRecording();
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

    // "Funkprotokoll speichern…" after a recorded session writes the very radio-log.jsonl that --run
    // writes for the recording, and the timeline beside it; saving again asks before replacing them.
    void savedRadioLogEqualsRunsForTheSameSession() {
        const QString recording = outputDir_.filePath("radio-session.yaml");
        const QString saved = outputDir_.filePath("saved/radio-log.jsonl");
        QVERIFY(QDir().mkpath(outputDir_.filePath("saved")));
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(3000);
        mesh.window.recorder().setTarget(recording);
        mesh.window.toggleRecording();
        mesh.runFor(6000);
        mesh.sendHallo();
        mesh.window.moveNode(3, {700, 0});
        mesh.window.switchNode(1);
        mesh.window.focusNode(2);
        mesh.sendHallo();
        mesh.runFor(30);  // Carl's packet still on the air
        mesh.window.toggleRecording();
        const auto saveAs = [&](const QString& path) {
            QAction* save = findAction(mesh.window.menuBar(), QString::fromUtf8("Funkprotokoll speichern\u2026"));
            QVERIFY(save);
            save->trigger();
            QFileDialog* dialog = mesh.window.findChild<QFileDialog*>();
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
        auto* box = mesh.window.findChild<QMessageBox*>();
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
        HandClockedMesh mesh(twoHops("Public, Varnel"));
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
        MeshMap* map = mesh.window.controls().map;
        hover(map, map->placeOf(1));  // Hill's range, place and the scale bar
        const QImage shot = mesh.window.grab().toImage();
        QVERIFY(!shot.isNull());
        const QString folder = QString::fromLocal8Bit(qgetenv("VARNEL_DOC_PICTURES"));
        QVERIFY(shot.save((folder.isEmpty() ? outputDir_.path() : folder) + "/mesh-window.png"));
        // The timeline zoomed in on Anna's query and Meteo's answer, a few seconds wide.
        RadioTimeline* timeline = mesh.window.controls().timeline;
        const auto& sent = mesh.window.play().mesh().log().transmissions;
        QVERIFY(!sent.empty());
        timeline->showSpan(sent.back().endMicros + 500'000, sent.back().endMicros - sent[sent.firstKept()].startMicros + 1'000'000);
        QVERIFY(timeline->grab().toImage().save((folder.isEmpty() ? outputDir_.path() : folder) + "/mesh-timeline-zoomed.png"));
    }
};

DESKTOP_TEST(MeshWindowTest)
#include "MeshWindowTest.moc"
