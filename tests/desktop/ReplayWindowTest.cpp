#include "tests/desktop/DesktopTests.h"
#include "DesktopTestSupport.h"

#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/NodeView.h"
#include "desktop/ReplayWindow.h"
#include "runner/ScenarioRun.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QtTest>

#include <cmath>

// Anna and Ben with a relay between them.
const QByteArray meshOfThree = "version: 1\nmesh:\n  nodes:\n"
                               "    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n"
                               "    - {name: Hill, kind: relay, at: [100, 0]}\n"
                               "    - {name: Ben, kind: device, at: [200, 0], channels: [Public]}\n";

class ReplayWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    std::string write(const QString& name, const QByteArray& text) {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(text);
        return file.fileName().toStdString();
    }

private slots:
    void playsEveryStepAtItsPaceAndEndsWithPass() {
        const std::string file = write("pass.yaml", "version: 1\nsteps:\n  - wait: 300ms\n  - key: right\n"
                                                    "  - expect: {page: Timezone}\n");
        const runner::LoadedScenario loaded = runner::loadScenarioFile(file);
        QVERIFY(loaded.failures.empty());
        ReplayWindow window(file, loaded.scenario);
        window.show();
        QCOMPARE(window.steps()->count(), 3);
        QCOMPARE(window.steps()->item(1)->text(), QString("4: key: right"));
        QTest::qWait(100);
        QVERIFY(!window.finished());  // still in the wait, as the clock on the wall says
        QTRY_COMPARE_WITH_TIMEOUT(window.message()->text(), QString("PASS"), 5000);
        QCOMPARE(window.steps()->currentRow(), 2);
    }

    void aFailingExpectationStopsThereWithItsMessage() {
        const std::string file = write("fail.yaml", "version: 1\nsteps:\n  - key: right\n  - expect: {page: Sound}\n"
                                                    "  - key: right\n");
        const runner::LoadedScenario loaded = runner::loadScenarioFile(file);
        ReplayWindow window(file, loaded.scenario);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!window.message()->text().isEmpty(), 5000);
        QVERIFY2(window.message()->text().contains("Sound"), qPrintable(window.message()->text()));
        QCOMPARE(window.steps()->currentRow(), 1);
        QVERIFY(window.finished());
    }

    // A mesh file plays with every device shown, each as the steps leave it.
    void aMeshFileShowsEveryDevice() {
        const std::string file =
            write("mesh.yaml", meshOfThree + "steps:\n  - on: Ben\n  - page: Timezone\n  - on: Anna\n  - page: Sound\n");
        const runner::LoadedScenario loaded = runner::loadScenarioFile(file);
        QVERIFY(loaded.failures.empty());
        ReplayWindow window(file, loaded.scenario);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(window.message()->text(), QString("PASS"), 5000);
        auto* grid = window.findChild<NodeGrid*>();
        QVERIFY(grid);
        QCOMPARE(grid->nodes(), (std::vector<uint32_t>{0, 2}));
        for (const auto& [node, page] : {std::pair{0u, "Sound"}, std::pair{2u, "Timezone"}}) {
            Simulator lone;
            lone.goToPage(*names::pageNamed(page));
            lone.render();
            const auto& shown = grid->view(node)->frame();
            QVERIFY2(std::equal(shown.begin(), shown.end(), lone.buffer()), page);
        }
        QCOMPARE(grid->view(0)->name(), QString("Anna"));
        QVERIFY(grid->view(0)->focused());
    }

    // A mesh file replays in the mesh window's dark look: the node titles stand out from their
    // background as there (they were light grey on light grey), and a long step wraps, whole.
    void aMeshFileReplaysInTheDarkLookWithLongStepsWrapped() {
        QApplication::setPalette(QApplication::style()->standardPalette());  // whatever ran before
        const std::string file = write(
            "dark.yaml", meshOfThree + "steps:\n  - key: [enter, down, down, down, up, up, up, enter, down, down, up]\n"
                                       "  - wait: 5ms\n");
        const runner::LoadedScenario loaded = runner::loadScenarioFile(file);
        ReplayWindow window(file, loaded.scenario);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* grid = window.findChild<NodeGrid*>();
        QVERIFY(grid);
        const QImage node = grid->view(0)->grab().toImage();
        const auto luminance = [](QRgb c) {
            const auto linear = [](int v) {
                const double s = v / 255.0;
                return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
        };
        const double background = luminance(node.pixel(2, 2));
        double title = background;  // the title's strongest pixel against its background
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < node.width(); ++x) {
                const double l = luminance(node.pixel(x, y));
                if (std::abs(l - background) > std::abs(title - background)) title = l;
            }
        }
        const double contrast = (std::max(title, background) + 0.05) / (std::min(title, background) + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        QVERIFY2(background < 0.05, qPrintable(QString::number(background)));  // dark, as the mesh window

        QListWidget* steps = window.steps();
        const QRect longStep = steps->visualItemRect(steps->item(0));
        const QRect shortStep = steps->visualItemRect(steps->item(1));
        QVERIFY2(longStep.height() >= 2 * shortStep.height(), qPrintable(QString::number(longStep.height())));
        QVERIFY(longStep.right() <= steps->viewport()->width());
    }

    // The window has no menu: Ctrl+Q, Ctrl+W and Escape close it, as in other windows.
    void closesWithTheUsualKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    void closesWithTheUsualKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const std::string file = write("keys.yaml", "version: 1\nsteps:\n  - wait: 10s\n");
        const runner::LoadedScenario loaded = runner::loadScenarioFile(file);
        ReplayWindow window(file, loaded.scenario);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.steps(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!window.isVisible());
    }
};

DESKTOP_TEST(ReplayWindowTest)
#include "ReplayWindowTest.moc"
