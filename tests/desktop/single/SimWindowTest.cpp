#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "desktop/capture/GifCapture.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/single/EpochInput.h"
#include "desktop/single/SimWindow.h"
#include "scenario/Action.h"
#include "scenario/Commands.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QLineEdit>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

// The window only reports what the person did: each control emits exactly one signal, with the
// action, pet, step or failure it stands for, and calls nothing back.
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
        const auto action = [](const scenario::Action& value) { return QVariantList{QVariant::fromValue(value)}; };
        const auto key = [&](names::Key which) { return action(scenario::Keys{{names::code(which)}}); };
        const Case cases[] = {
            {"pet pop-up", [&] { emit ui().kibbus->activated(1); }, "kibbuChosen", {1}},
            {"page pop-up", [&] { emit ui().pages->activated(3); }, "actionRequested", action(scenario::Page{3})},
            {"event button", [&] { button("RX-Paket")->click(); }, "actionRequested",
             action(scenario::Event{Simulator::Event::RxPacket})},
            {"up", [&] { button("\u2191")->click(); }, "actionRequested", key(names::Key::Up)},
            {"left", [&] { button("\u2190")->click(); }, "actionRequested", key(names::Key::Left)},
            {"right", [&] { button("\u2192")->click(); }, "actionRequested", key(names::Key::Right)},
            {"down", [&] { button("\u2193")->click(); }, "actionRequested", key(names::Key::Down)},
            {"ENTER", [&] { ui().enterButton->click(); }, "actionRequested", key(names::Key::Enter)},
            {"MENU", [&] { button("MENU / Zur\u00fcck")->click(); }, "actionRequested", key(names::Key::Menu)},
            {"RESET button", [&] { ui().resetButton->click(); }, "actionRequested", action(scenario::Command::Reset)},
            {"RESET command", [&] { findAction(bar, "RESET (Einstellungen erhalten)")->trigger(); }, "actionRequested",
             action(scenario::Command::Reset)},
            {"STARTANIMATION", [&] { button("STARTANIMATION")->click(); }, "actionRequested", action(scenario::Command::Splash)},
            {"Preview", [&] { button("Preview")->click(); }, "actionRequested", action(scenario::Command::Preview)},
            {"animations", [&] { ui().animate->click(); }, "actionRequested",
             action(scenario::Settings{.animations = !sim_->animations()})},
            {"+1 ms", [&] { button("+1 ms")->click(); }, "stepRequested", {1u}},
            {"+100 ms command", [&] { findAction(bar, "Pausiert: +100 ms")->trigger(); }, "stepRequested", {100u}},
            {"zoom", [&] { emit ui().zoom->activated(2); }, "optionsChanged", {}},
            {"grid", [&] { ui().grid->click(); }, "optionsChanged", {}},
            {"pause", [&] { ui().paused->click(); }, "optionsChanged", {}},
            {"zone", [&] { emit ui().zone->segmentChosen(1); }, "actionRequested",
             action(scenario::Settings{.luxembourg = false})},
            {"Setzen", [&] { button("Setzen")->click(); }, "actionRequested", action(scenario::Settings{.utc = 1782864000u})},
            {"Return in the epoch field", [&] {
                 ui().utcInput->setText("17");
                 emit ui().utcInput->returnPressed();
             }, "actionRequested", action(scenario::Settings{.utc = 17u})},
            {"preset", [&] { button("Winter")->click(); }, "actionRequested", action(scenario::Settings{.utc = 1767225600u})},
            {"epoch out of range", [&] {
                 ui().utcInput->setText("-1");
                 button("Setzen")->click();
             }, "failed", {epochError}},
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

    // Every command row the window offers is one control there, under the row's title, that requests
    // the row's command (a menu entry with the row's shortcut); the rows for files only have none.
    void commandRowsMakeTheirControls() {
        QSignalSpy requested(window_.get(), &SimWindow::actionRequested);
        for (const scenario::CommandRow& row : scenario::commandRows()) {
            const QString title = QString::fromUtf8(row.title);
            const bool offered = row.place != scenario::CommandPlace::Nowhere;
            QVERIFY2(offered != title.isEmpty(), row.word);
            if (!offered) continue;
            LabButton* commandButton = findButton(ui().content, title);
            QAction* menuEntry = findAction(ui().window->menuBar(), title);
            QVERIFY2(bool(menuEntry) == (row.place == scenario::CommandPlace::DeviceMenu) && bool(commandButton) != bool(menuEntry),
                     row.word);
            if (menuEntry) QCOMPARE(menuEntry->shortcut(), QKeySequence::fromString(row.shortcut, QKeySequence::PortableText));
            requested.clear();
            commandButton ? commandButton->click() : menuEntry->trigger();
            QCOMPARE(requested.count(), 1);
            QVERIFY2(requested.first().first().value<scenario::Action>() == scenario::Action{row.command}, row.word);
        }
    }
};

DESKTOP_TEST(SimWindowTest)
#include "SimWindowTest.moc"
