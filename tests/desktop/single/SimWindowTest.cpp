#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/capture/GifCapture.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/single/SimWindow.h"
#include "simulator/Simulator.h"

#include <QLineEdit>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

// The window only reports what the person did: each control emits exactly one signal, with the
// device code, event, epoch or step it stands for, and calls nothing back.
class SimWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    std::unique_ptr<Simulator> sim_;
    std::unique_ptr<GifCapture> gif_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<SimWindow> window_;

    const SimWindow::Controls& ui() const { return window_->controls(); }
    LabButton* button(const char* title) const { return findButton(ui().content, QString::fromUtf8(title)); }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        sim_ = std::make_unique<Simulator>();
        auto* mainWindow = new QMainWindow;
        gif_ = std::make_unique<GifCapture>([this]() -> Simulator& { return *sim_; }, mainWindow, nullptr);
        recorder_ = std::make_unique<SessionRecorder>(*sim_, mainWindow, nullptr);
        window_ = std::make_unique<SimWindow>(*mainWindow, *sim_, *gif_, *recorder_, false, nullptr);
        mainWindow->show();  // a hidden window is resized without telling anyone
    }

    void cleanup() {
        window_.reset();
        recorder_.reset();
        gif_.reset();
        sim_.reset();
    }

    void eachControlEmitsItsOneSignal() {
        struct Case {
            const char* control;
            std::function<void()> use;
            const char* signal;
            QVariantList arguments;
        };
        QMenuBar* bar = ui().window->menuBar();
        const Case cases[] = {
            {"pet pop-up", [&] { emit ui().kibbus->activated(1); }, "kibbuChosen", {}},
            {"page pop-up", [&] { emit ui().pages->activated(3); }, "pageChosen", {}},
            {"event button", [&] { button("RX-Paket")->click(); }, "eventPressed", {int(Simulator::Event::RxPacket)}},
            {"up", [&] { button("\u2191")->click(); }, "keyPressed", {qint64(181)}},
            {"left", [&] { button("\u2190")->click(); }, "keyPressed", {qint64(180)}},
            {"right", [&] { button("\u2192")->click(); }, "keyPressed", {qint64(183)}},
            {"down", [&] { button("\u2193")->click(); }, "keyPressed", {qint64(182)}},
            {"ENTER", [&] { ui().enterButton->click(); }, "keyPressed", {qint64(13)}},
            {"MENU", [&] { button("MENU / Zur\u00fcck")->click(); }, "keyPressed", {qint64(27)}},
            {"RESET button", [&] { ui().resetButton->click(); }, "resetRequested", {}},
            {"RESET command", [&] { findAction(bar, "RESET (Einstellungen erhalten)")->trigger(); }, "resetRequested", {}},
            {"STARTANIMATION", [&] { button("STARTANIMATION")->click(); }, "splashRequested", {}},
            {"Preview", [&] { button("Preview")->click(); }, "previewRequested", {}},
            {"+1 ms", [&] { button("+1 ms")->click(); }, "stepRequested", {1u}},
            {"+100 ms command", [&] { findAction(bar, "Pausiert: +100 ms")->trigger(); }, "stepRequested", {100u}},
            {"zoom", [&] { emit ui().zoom->activated(2); }, "optionsChanged", {}},
            {"grid", [&] { ui().grid->click(); }, "optionsChanged", {}},
            {"pause", [&] { ui().paused->click(); }, "optionsChanged", {}},
            {"zone", [&] { emit ui().zone->segmentChosen(1); }, "zoneChosen", {}},
            {"Setzen", [&] { button("Setzen")->click(); }, "timeEntered", {}},
            {"Return in the epoch field", [&] { emit ui().utcInput->returnPressed(); }, "timeEntered", {}},
            {"preset", [&] { button("Winter")->click(); }, "timePresetChosen", {qint64(1767225600)}},
            {"PNG", [&] { button("PNG")->click(); }, "screenshotRequested", {}},
            {"mesh", [&] { findAction(bar, "Mesh \u00f6ffnen\u2026")->trigger(); }, "meshRequested", {}},
            {"resize", [&] { window_->setContentSize({1100, 760}); }, "resized", {}},
        };

        std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject& meta = SimWindow::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Signal)
                spies[method.name()] = std::make_unique<QSignalSpy>(window_.get(), method);
        }
        ui().paused->setChecked(true);  // the steps act while paused; the pause case below ends it

        for (const Case& c : cases) {
            for (auto& [name, spy] : spies) spy->clear();
            QVERIFY2(spies.count(c.signal), c.signal);
            c.use();
            for (auto& [name, spy] : spies) {
                const int expected = name == c.signal ? 1 : 0;
                QVERIFY2(spy->count() == expected, qPrintable(QString("%1: %2 emitted %3 times").arg(c.control, name).arg(spy->count())));
            }
            QCOMPARE(spies[c.signal]->first(), c.arguments);
        }
    }
};

DESKTOP_TEST(SimWindowTest)
#include "SimWindowTest.moc"
