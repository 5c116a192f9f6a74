#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/mesh/MeshTestSupport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabLook.h"
#include "desktop/mesh/MeshMap.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeReadout.h"
#include "desktop/mesh/NodeView.h"
#include "desktop/mesh/RadioTimeline.h"
#include "desktop/oled/PanelGeometry.h"
#include "desktop/oled/PanelLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <random>

namespace {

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
    std::string nodes;
    std::mt19937 random(64);
    std::uniform_int_distribution<int> offset(-60, 60);
    int deviceCount = 0;
    for (int node = 0; node < 64; ++node) {
        const bool device = (node % 8 + node / 8) % (64 / devices) == 0;
        const std::string name = device ? "Device " + std::to_string(++deviceCount) : "Relay " + std::to_string(node + 1);
        const int x = node % 8 * 250 + offset(random), y = node / 8 * 250 + offset(random);
        nodes += "    - {name: " + name + ", kind: " + (device ? "device, channels: [Public]" : "relay") + ", at: [" +
                std::to_string(x) + ", " + std::to_string(y) + "]}\n";
    }
    return "version: 1\n" + shortRangeMesh(5, nodes) + "steps: [home]\n";
}

// 300 nodes scattered over 6 km, a device every fiftieth, the rest relays: a city's mesh.
std::string threeHundredNodes() {
    std::string nodes;
    std::mt19937 random(300);
    std::uniform_int_distribution<int> place(0, 6000);
    for (int node = 0; node < 300; ++node) {
        const bool device = node % 50 == 0;
        const std::string name = (device ? "Device " : "Relay ") + std::to_string(node + 1);
        nodes += "    - {name: " + name + ", kind: " + (device ? "device, channels: [Public]" : "relay") + ", at: [" +
                 std::to_string(place(random)) + ", " + std::to_string(place(random)) + "]}\n";
    }
    return "version: 1\n" + shortRangeMesh(6, nodes) + "steps: [home]\n";
}

QString picturesFolder(const QTemporaryDir& fallback) {
    const QString folder = QString::fromLocal8Bit(qgetenv("VARNEL_DOC_PICTURES"));
    return folder.isEmpty() ? fallback.path() : folder;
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

}  // namespace

// What the mesh window shows: the map's names, drops and fit, the timeline's bars, zoom and pan,
// and a large mesh on a full-HD screen.
class MeshWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    QTemporaryDir outputDir_;

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    // The wheel zooms around the pointer (the node under it stays there, the others move away by the
    // zoom), a drag on empty ground pans, the search centres and marks a node, Ctrl+0 fits again.
    void theMapZoomsPansFindsAndFits() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        MeshMap* map = mesh.app.controls().map;
        const auto distance = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
        const QPointF under = map->placeOf(1);
        const double before = distance(map->placeOf(0), under);
        QWheelEvent wheel(under, map->mapToGlobal(under), QPoint(), QPoint(0, 480), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(map, &wheel);
        QVERIFY(distance(map->placeOf(1), under) < 0.01);
        QVERIFY(std::abs(distance(map->placeOf(0), under) - 2 * before) < 0.01);

        QPointF ground(map->width() / 2.0, 30);
        while (map->nodeAt(ground)) ground.ry() += 25;
        const QPointF anna = map->placeOf(0);
        sendMouse(map, QEvent::MouseButtonPress, ground, Qt::LeftButton);
        sendMouse(map, QEvent::MouseMove, ground + QPointF(40, 10), Qt::LeftButton);
        sendMouse(map, QEvent::MouseButtonRelease, ground + QPointF(40, 10), Qt::LeftButton);
        QVERIFY(distance(map->placeOf(0), anna + QPointF(40, 10)) < 0.01);

        QLineEdit* search = mesh.app.controls().search;
        search->setText("carl");
        emit search->returnPressed();
        QVERIFY(distance(map->placeOf(2), QPointF(map->width() / 2.0, map->height() / 2.0)) < 0.01);
        QCOMPARE(map->highlighted(), std::optional<uint32_t>(2));
        search->setText("Zora");
        emit search->returnPressed();
        QCOMPARE(mesh.app.controls().status->text(), QString::fromUtf8("SIMULATION: kein Knoten \u201eZora\u201c"));

        findAction(mesh.window().menuBar(), "Karte einpassen")->trigger();
        for (uint32_t node = 0; node < 4; ++node) QVERIFY(map->rect().contains(map->placeOf(node).toPoint()));
    }

    // The pointer over a device's display reads the pixel out as the single window does, with the
    // device's name; leaving the display gives the status line back.
    void thePixelUnderThePointerIsReadOut() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        NodeView& ben = *mesh.app.controls().grid->view(1);
        const QRectF area = QRectF(ben.rect()).adjusted(0, NodeView::titleHeight, 0, 0);
        const PanelGeometry panel = zoomedPanel(area, 0, NodeView::margin);
        hover(&ben, panel.pixel(QPoint(10, 20)).center());
        QVERIFY2(mesh.app.controls().status->text().startsWith(QString::fromUtf8("Ben: x 10 \u00b7 y 20 \u00b7 Seite 2 \u00b7 Byte 266")),
                 qPrintable(mesh.app.controls().status->text()));
        leave(&ben);
        QVERIFY(mesh.app.controls().status->text().startsWith("Tasten: Anna"));
    }

    // The single window's "Ansicht" aids through the same menu: the devices take the panel colour.
    void theDevicesTakeThePanelColour() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        findAction(mesh.window().menuBar(), "Panel blau")->trigger();
        NodeView& anna = *mesh.app.controls().grid->view(0);
        const frame::Frame& shown = anna.frame();
        QPoint lit(-1, -1);
        for (int y = 0; y < frame::height && lit.x() < 0; ++y)
            for (int x = 0; x < frame::width && lit.x() < 0; ++x)
                if (frame::lit(shown.data(), x, y)) lit = QPoint(x, y);
        QVERIFY(lit.x() >= 0);
        const QRectF area = QRectF(anna.rect()).adjusted(0, NodeView::titleHeight, 0, 0);
        const QImage picture = anna.grab().toImage();
        const QPointF centre = zoomedPanel(area, 0, NodeView::margin).pixel(lit).center();
        QCOMPARE(picture.pixel(centre.toPoint()), blueLit);
    }

    // "Frame merken" as in the single window, for the device with the keys: its changes stay marked
    // while it draws on, and the readout says how many pixels differ; off forgets the frame.
    void theFocusedDeviceKeepsAFrameToCompare() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(4000);  // past the start animation
        QAction* keep = findAction(mesh.window().menuBar(), QString::fromUtf8("Frame merken (Ger\u00e4t mit Fokus)"));
        keep->trigger();
        NodeView& anna = *mesh.app.controls().grid->view(0);
        QVERIFY(anna.keptFrame && !mesh.app.controls().grid->view(1)->keptFrame);
        mesh.app.perform(scenario::Keys{{names::code(names::Key::Right)}});
        mesh.runFor(200);
        QVERIFY(anna.keptFrame && *anna.keptFrame != anna.frame());
        const QRectF area = QRectF(anna.rect()).adjusted(0, NodeView::titleHeight, 0, 0);
        hover(&anna, zoomedPanel(area, 0, NodeView::margin).pixel(QPoint(0, 0)).center());
        QVERIFY2(mesh.app.controls().status->text().contains("Vergleich: "), qPrintable(mesh.app.controls().status->text()));
        keep->trigger();
        QVERIFY(!anna.keptFrame);
    }

    // Keys in the start animation go to it, not to the pages: the status line says so while it runs.
    void theStatusLineSaysWhileTheDeviceBoots() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        const QString booting = QString::fromUtf8("Ger\u00e4t startet");
        mesh.app.perform(scenario::Command::Reset);
        QVERIFY2(mesh.app.controls().status->text().startsWith(booting), qPrintable(mesh.app.controls().status->text()));
        mesh.runFor(4000);
        QVERIFY(!mesh.device(mesh.app.play().focus()).booting());
        QVERIFY(!mesh.app.controls().status->text().startsWith(booting));
    }

    // In the two-hop example Ben's name lay under Meteo's diamond; now every name is written, and
    // none covers a node.
    void namesOnTheMapCoverNoNode() {
        HandClockedMesh mesh(twoHops());
        QVERIFY(mesh.open());
        const MeshMap& map = *mesh.app.controls().map;
        QVERIFY2(coveredByAName(map, 4).isEmpty(), qPrintable(coveredByAName(map, 4)));
        const std::vector<std::optional<QRectF>> names = map.labelBoxes();
        QVERIFY(std::all_of(names.begin(), names.end(), [](const auto& name) { return name.has_value(); }));
    }

    // A drop moves the dragged node only: the others stay where they are drawn, though the node now
    // lies far outside the section fitted at the start. "Karte einpassen" fits the map again.
    void aDropMovesOnlyTheDroppedNodeAndFittingIsAsked() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        MeshMap* map = mesh.app.controls().map;
        const std::vector<QPointF> before{map->placeOf(0), map->placeOf(1), map->placeOf(2)};
        const QPointF from = map->placeOf(3);
        const QPointF to(map->width() - 12.0, 12.0);  // far out to the north-east
        sendMouse(map, QEvent::MouseButtonPress, from, Qt::LeftButton);
        QMouseEvent move(QEvent::MouseMove, to, map->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(map, &move);
        QCOMPARE(map->pointedNode(), std::optional<uint32_t>(3));  // its range and place are shown meanwhile
        sendMouse(map, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        QVERIFY(mesh.app.play().mesh().air().position(3).y > 0);
        for (uint32_t node = 0; node < 3; ++node) QCOMPARE(map->placeOf(node), before[node]);
        QVERIFY((map->placeOf(3) - to).manhattanLength() < 2);

        QAction* fit = findAction(mesh.window().menuBar(), QStringLiteral("Karte einpassen"));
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
        MeshMap* map = mesh.app.controls().map;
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

    // The pointed node's traffic and share of the duty cycle go on a line of their own under its
    // place and range, whole: on one line of the corner they were cut off after the range.
    void theReadoutShowsTheChannelWholeOnItsOwnLine() {
        HandClockedMesh mesh(
            "version: 1\nmesh:\n  region: eu868\n  nodes:\n"
            "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
            "    - {name: Hill, kind: relay, at: [500, 0], jitter: 0.5, chatter: {every: 10s, channel: Public, text: hallo}}\n"
            "steps: [home]\n");
        mesh.window().resize(1400, 860);
        QVERIFY(mesh.open());
        MeshMap* map = mesh.app.controls().map;
        const auto yellowColumns = [&](QRect band) {
            const QImage shown = map->grab(band).toImage();
            int rightmost = -1;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    if (c.red() > 150 && c.green() > 120 && c.blue() < 90) rightmost = std::max(rightmost, x);
                }
            }
            return rightmost;
        };
        const QRect secondLine(0, 22, map->width(), 16);
        QCOMPARE(yellowColumns(secondLine), -1);
        hover(map, map->placeOf(1));
        const QString channel = QString::fromStdString(channelReadout(mesh.app.play().mesh(), 1)).mid(3);
        QVERIFY2(channel.startsWith(QStringLiteral("Jitter 50 % \u00b7 Sendezeit")), qPrintable(channel));
        const double whole = QFontMetricsF(lab::font(11)).horizontalAdvance(channel);
        QVERIFY2(yellowColumns(secondLine) > 8 + whole * 0.9,
                 qPrintable(QStringLiteral("%1 px of %2").arg(yellowColumns(secondLine)).arg(whole)));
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
        const QSize least = mesh.window().minimumSizeHint().expandedTo(mesh.window().minimumSize());
        QVERIFY2(least.width() <= 1920 && least.height() <= 1080,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        for (const QSize size : {mesh.window().size(), QSize(1920, 1080)}) {
            mesh.window().resize(size);
            QApplication::processEvents();
            const QSize shown = mesh.window().size();
            QVERIFY2(shown.width() <= 1920 && shown.height() <= 1080,
                     qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
            const MeshMap& map = *mesh.app.controls().map;
            QVERIFY2(map.height() * 3 >= shown.height(),
                     qPrintable(QStringLiteral("map %1 of %2").arg(map.height()).arg(shown.height())));
            QVERIFY2(coveredByAName(map, 64).isEmpty(), qPrintable(coveredByAName(map, 64)));
            for (uint32_t node : mesh.app.play().devices()) {
                const NodeView* view = mesh.app.controls().grid->view(node);
                QVERIFY2(view->width() >= 128 + 2 * NodeView::margin &&
                             view->height() >= 64 + NodeView::titleHeight + 2 * NodeView::margin,
                         qPrintable(QStringLiteral("%1 x %2").arg(view->width()).arg(view->height())));
            }
        }
        if (devices != 8) return;
        // The picture in docs/mesh.md, on such a screen.
        const QString folder = QString::fromLocal8Bit(qgetenv("VARNEL_DOC_PICTURES"));
        // A palette of 256 colours keeps the full-screen picture small.
        const QImage shot = mesh.window().grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        QVERIFY(shot.save((folder.isEmpty() ? outputDir_.path() : folder) + "/mesh-64-nodes.png"));
    }

    // Every transmission of the log is a bar in its sender's row from its start to its end; a click
    // on one names the packet and its receivers as the log has them.
    void timelineBarsMatchTheRadioLog() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.app.switchNode(3);
        mesh.sendHallo();
        mesh.app.sync();
        RadioTimeline* timeline = mesh.app.controls().timeline;
        const mesh::RadioLog& log = mesh.app.play().mesh().log();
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
        const QString text = mesh.app.controls().packet->text();
        QVERIFY2(text.startsWith(QString::fromUtf8("Paket Anna Nr. 1 \u00b7 Sprung 0 \u00b7 gesendet von Anna")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("\u201eHallo\u201c")), qPrintable(text));
        QStringList heard;
        QStringList withSnr;
        for (const mesh::Reception& r : log.receptions) {
            if (r.transmission != 0 || r.outcome != mesh::Outcome::Received) continue;
            const QString node = QString::fromStdString(mesh.app.play().mesh().node(r.node).name);
            heard << node;
            withSnr << node + QStringLiteral(" (SNR %1 dB)").arg(QLocale(QLocale::German).toString(r.snrCentiDb / 100.0, 'f', 1));
        }
        QCOMPARE(heard, QStringList({"Ben", "Carl"}));
        QVERIFY2(text.endsWith(QString::fromUtf8("geh\u00f6rt: ") + withSnr.join(QStringLiteral(", "))), qPrintable(text));
    }

    // Where bars are drawn thinner than a hand can aim, each still answers a click over 6 px, and
    // where two such areas overlap the bar nearer the mouse wins (the newer one used to).
    void timelineBarsAnswerOverAHandsWidthNearestFirst() {
        HandClockedMesh mesh;
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.app.switchNode(1);  // Ben and Carl off: Anna's row holds her two packets alone
        mesh.app.switchNode(2);
        mesh.sendHallo();
        mesh.sendHallo();
        mesh.app.controls().paused->click();
        mesh.app.step(600'000);  // a run long enough to zoom out over
        RadioTimeline* timeline = mesh.app.controls().timeline;
        const auto& sent = mesh.app.play().mesh().log().transmissions;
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
        mesh.app.controls().paused->click();
        mesh.app.step(52'000);
        RadioTimeline* timeline = mesh.app.controls().timeline;
        LabButton* follow = mesh.app.controls().follow;
        const double plot = timeline->width() - RadioTimeline::labelWidth;
        const auto shown = [&] { return double(timeline->endMicros() - timeline->startMicros()); };
        const auto timeAt = [&](double x) { return double(timeline->startMicros()) + (x - RadioTimeline::labelWidth) * shown() / plot; };
        const auto wheel = [&](double x, int notches, Qt::KeyboardModifiers modifiers) {
            QWheelEvent event({x, 20}, timeline->mapToGlobal(QPointF(x, 20)), {}, {0, 120 * notches}, Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(timeline, &event);
        };
        const uint64_t present = mesh.app.play().mesh().nowMs() * 1000;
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
        mesh.app.step(5000);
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
        QVERIFY(timeline->endMicros() >= mesh.app.play().mesh().nowMs() * 1000);
        wheel(250, -20, Qt::NoModifier);
        QTest::mouseDClick(timeline, Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(shown(), RadioTimeline::spanMs * 1000.0);
    }

    // A packet clicked on the timeline is framed in every row that sent a copy of it, its receptions
    // are marked in the rows that heard them, and the map draws the same way hop by hop.
    void aClickedPacketIsHighlightedOnEveryHop() {
        HandClockedMesh mesh(twoHops());
        mesh.window().resize(1400, 860);
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.sendHallo(4000);
        mesh.app.sync();
        const mesh::RadioLog& log = mesh.app.play().mesh().log();
        std::optional<uint32_t> message;
        for (size_t i = log.transmissions.firstKept(); i < log.transmissions.size() && !message; ++i) {
            const mesh::Packet& packet = log.transmissions[i].packet;
            if (packet.kind == mesh::PacketKind::Message && packet.hops == 0) message = uint32_t(i);
        }
        QVERIFY(message);
        RadioTimeline* timeline = mesh.app.controls().timeline;
        timeline->showSpan(log.transmissions.back().endMicros + 500'000, 8'000'000);
        click(timeline, timeline->barOf(*message)->center());
        const std::optional<mesh::PacketPath>& path = timeline->highlightedPacket();
        QVERIFY(path);
        QCOMPARE(mesh.app.controls().map->highlightedPacket(), path);
        const mesh::PacketId id = log.transmissions[*message].packet.id;
        for (size_t i = log.transmissions.firstKept(); i < log.transmissions.size(); ++i) {
            const bool inPath = std::count(path->transmissions.begin(), path->transmissions.end(), uint32_t(i)) == 1;
            QVERIFY2(inPath == (log.transmissions[i].packet.id == id), qPrintable(QString::number(i)));
        }
        QVERIFY2(path->transmissions.size() >= 2, "Anna's copy and Hill's forward");
        size_t heard = 0;
        for (size_t r = log.receptions.firstKept(); r < log.receptions.size(); ++r)
            heard += log.transmissions[log.receptions[r].transmission].packet.id == id;
        QCOMPARE(path->receptions.size(), heard);
        // The forward's frame is drawn in the packet's yellow just outside its bar.
        const QImage picture = timeline->grab().toImage();
        const QRectF forward = *timeline->barOf(path->transmissions[1]);
        QCOMPARE(QColor(picture.pixel(QPoint(int(forward.center().x()), int(forward.top()) - 2))), QColor(255, 214, 0));
        QVERIFY(mesh.window().grab().toImage().save(picturesFolder(outputDir_) + "/mesh-packet.png"));
    }

    // At 300 nodes every device is named, whatever the relays' names crowd out; the picture in docs/mesh.md.
    void threeHundredNodesNameEveryDevice() {
        HandClockedMesh mesh(threeHundredNodes());
        mesh.window().resize(1400, 860);
        QVERIFY(mesh.open());
        mesh.app.sync();
        const MeshMap& map = *mesh.app.controls().map;
        QVERIFY(mesh.window().grab().toImage().save(picturesFolder(outputDir_) + "/mesh-300-nodes.png"));
        const std::vector<std::optional<QRectF>> names = map.labelBoxes();
        for (uint32_t node = 0; node < 300; node += 50) QVERIFY2(names[node], qPrintable(QString::number(node)));
    }

    // The picture in docs/mesh.md: VARNEL_DOC_PICTURES=docs writes it there.
    void windowPictureForTheDocs() {
        HandClockedMesh mesh(twoHops("Public, Varnel"));
        mesh.window().resize(1400, 860);
        QVERIFY(mesh.open());
        mesh.runFor(6000);
        mesh.app.focusNode(3);
        mesh.app.perform(scenario::Page{*names::pageNamed("Messages")});
        mesh.app.focusNode(0);
        mesh.app.perform(scenario::Page{*names::pageNamed("Messages")});
        for (uint8_t key : {13, 13, 182, 182, 13, 13, 13}) {
            mesh.app.perform(scenario::Keys{{key}});
            mesh.runFor(50);
        }
        mesh.runFor(5300);
        mesh.app.sync();
        MeshMap* map = mesh.app.controls().map;
        hover(map, map->placeOf(1));  // Hill's range, place and the scale bar
        const QImage shot = mesh.window().grab().toImage();
        QVERIFY(!shot.isNull());
        const QString folder = QString::fromLocal8Bit(qgetenv("VARNEL_DOC_PICTURES"));
        QVERIFY(shot.save((folder.isEmpty() ? outputDir_.path() : folder) + "/mesh-window.png"));
        // The timeline zoomed in on Anna's query and Meteo's answer, a few seconds wide.
        RadioTimeline* timeline = mesh.app.controls().timeline;
        const auto& sent = mesh.app.play().mesh().log().transmissions;
        QVERIFY(!sent.empty());
        timeline->showSpan(sent.back().endMicros + 500'000, sent.back().endMicros - sent[sent.firstKept()].startMicros + 1'000'000);
        QVERIFY(timeline->grab().toImage().save((folder.isEmpty() ? outputDir_.path() : folder) + "/mesh-timeline-zoomed.png"));
    }
};

DESKTOP_TEST(MeshWindowTest)
#include "MeshWindowTest.moc"
