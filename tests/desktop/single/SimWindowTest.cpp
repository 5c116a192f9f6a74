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
#include <vector>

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
    QAction* menuEntry(const char* text) const { return findAction(ui().window->menuBar(), QString::fromUtf8(text)); }

    struct ControlCase {
        const char* control;
        std::function<void()> use;
        const char* signal;
        QVariantList arguments;
    };

    // Each control, how the person uses it, and the one signal it gives with what.
    std::vector<ControlCase> controlCases() {
        const auto action = [](const scenario::Action& value) { return QVariantList{QVariant::fromValue(value)}; };
        const auto key = [action](names::Key which) { return action(scenario::Keys{{names::code(which)}}); };
        return {
            {"pet pop-up", [this] { emit ui().kibbus->activated(1); }, "kibbuChosen", {1}},
            {"page pop-up", [this] { emit ui().pages->activated(3); }, "actionRequested", action(scenario::Page{3})},
            {"event button", [this] { button("RX-Paket")->click(); }, "actionRequested",
             action(scenario::Event{Simulator::Event::RxPacket})},
            {"up", [this] { button("\u2191")->click(); }, "actionRequested", key(names::Key::Up)},
            {"left", [this] { button("\u2190")->click(); }, "actionRequested", key(names::Key::Left)},
            {"right", [this] { button("\u2192")->click(); }, "actionRequested", key(names::Key::Right)},
            {"down", [this] { button("\u2193")->click(); }, "actionRequested", key(names::Key::Down)},
            {"ENTER", [this] { ui().enterButton->click(); }, "actionRequested", key(names::Key::Enter)},
            {"MENU", [this] { button("MENU / Zur\u00fcck")->click(); }, "actionRequested", key(names::Key::Menu)},
            {"RESET button", [this] { ui().resetButton->click(); }, "actionRequested", action(scenario::Command::Reset)},
            {"RESET command", [this] { menuEntry("RESET (Einstellungen erhalten)")->trigger(); }, "actionRequested",
             action(scenario::Command::Reset)},
            {"STARTANIMATION", [this] { button("STARTANIMATION")->click(); }, "actionRequested", action(scenario::Command::Splash)},
            {"Preview", [this] { button("Preview")->click(); }, "actionRequested", action(scenario::Command::Preview)},
            {"animations", [this] { ui().animate->click(); }, "actionRequested",
             action(scenario::Settings{.animations = !sim_->animations()})},
            {"+1 ms", [this] { button("+1 ms")->click(); }, "stepRequested", {1u}},
            {"+100 ms command", [this] { menuEntry("Pausiert: +100 ms")->trigger(); }, "stepRequested", {100u}},
            {"zoom", [this] { emit ui().zoom->activated(2); }, "optionsChanged", {}},
            {"grid", [this] { ui().grid->click(); }, "optionsChanged", {}},
            {"pause", [this] { ui().paused->click(); }, "optionsChanged", {}},
            {"zone", [this] { emit ui().zone->segmentChosen(1); }, "actionRequested",
             action(scenario::Settings{.luxembourg = false})},
            {"Setzen", [this] { button("Setzen")->click(); }, "actionRequested", action(scenario::Settings{.utc = 1782864000u})},
            {"Return in the epoch field", [this] {
                 ui().utcInput->setText("17");
                 emit ui().utcInput->returnPressed();
             }, "actionRequested", action(scenario::Settings{.utc = 17u})},
            {"preset", [this] { button("Winter")->click(); }, "actionRequested", action(scenario::Settings{.utc = 1767225600u})},
            {"epoch out of range", [this] {
                 ui().utcInput->setText("-1");
                 button("Setzen")->click();
             }, "failed", {epochError}},
            {"PNG", [this] { button("PNG")->click(); }, "screenshotRequested", {}},
            {"mesh", [this] { menuEntry("Mesh \u00f6ffnen\u2026")->trigger(); }, "meshRequested", {}},
            {"resize", [this] { window_->setContentSize({1100, 760}); }, "resized", {}},
        };
    }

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
        const std::vector<ControlCase> cases = controlCases();
        std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject& meta = SimWindow::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() == QMetaMethod::Signal)
                spies[method.name()] = std::make_unique<QSignalSpy>(window_.get(), method);
        }
        ui().paused->setChecked(true);  // the steps act while paused; the pause case below ends it

        for (const ControlCase& c : cases) {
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

    // Every command row the window offers is one button there, under the row's title, that requests
    // the row's command; the rows for files only have none.
    void commandRowsMakeTheirControls() {
        QSignalSpy requested(window_.get(), &SimWindow::actionRequested);
        for (const scenario::CommandRow& row : scenario::commandRows()) {
            if (row.place == scenario::CommandPlace::Nowhere) continue;
            QVERIFY2(*row.title != '\0', row.word);
            LabButton* commandButton = button(row.title);
            QVERIFY2(commandButton, row.word);
            requested.clear();
            commandButton->click();
            QCOMPARE(requested.count(), 1);
            QVERIFY2(requested.first().first().value<scenario::Action>() == scenario::Action{row.command}, row.word);
        }
    }
};

DESKTOP_TEST(SimWindowTest)
#include "SimWindowTest.moc"
