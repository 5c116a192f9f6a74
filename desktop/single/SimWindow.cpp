#include "desktop/single/SimWindow.h"

#include "desktop/kit/Language.h"
#include "desktop/oled/ViewControls.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/EventStack.h"
#include "desktop/oled/FrameMenu.h"
#include "desktop/capture/GifCapture.h"
#include "desktop/oled/KeyboardMonitor.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"
#include "desktop/kit/LabTabFocus.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/capture/SessionRecorder.h"
#include "desktop/kit/ShortcutHelp.h"
#include "desktop/kit/StepControls.h"
#include "desktop/kit/WindowCommands.h"
#include "desktop/oled/EventPicker.h"
#include "desktop/single/EpochInput.h"
#include "desktop/oled/ViewChoices.h"
#include "desktop/oled/ViewMenu.h"
#include "simulator/EventTable.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct TimePreset {
    const char* title;
    qint64 epoch;
};

constexpr TimePreset timePresets[] = {
    {"Winter", 1767225600},            // 2026-01-01 00:00:00 UTC
    {"Sommer", 1782864000},            // 2026-07-01 00:00:00 UTC
    {"M\u00e4rz \u22121s", 1774745999},  // a second before the spring change
    {"Okt \u22121s", 1792889999},        // a second before the autumn change
};

constexpr int sidebarWidth = 300;

// Keeps a label from widening the window: it truncates instead.
ElidedLabel* label(const QString& text, const QFont& font = lab::font(12)) {
    auto* result = new ElidedLabel(text, font);
    result->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return result;
}

QFont monospaced(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

// Makes a child as wide as the column it is put in.
template <typename W>
W* fullWidth(W* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    widget->setSizePolicy(policy);
    return widget;
}

void takeSpareHeight(QWidget* child) {
    auto* layout = qobject_cast<QBoxLayout*>(child->parentWidget()->layout());
    layout->setStretchFactor(child, 1);
    QSizePolicy policy = child->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Expanding);
    child->setSizePolicy(policy);
}

} // namespace

QSize launchContentSize(QSize visibleArea) {
    return {std::min(SimWindow::preferredContent.width(), visibleArea.width() - 60),
            std::min(SimWindow::preferredContent.height(), visibleArea.height() - 60)};
}

SimWindow::SimWindow(QMainWindow& window, const Simulator& sim, GifCapture& gif, SessionRecorder& recorder,
                     bool viewPreferences, QObject* parent)
    : QObject(parent) {
    ui_.window = &window;
    ui_.window->setWindowTitle(QStringLiteral("%1 Simulator \u2014 SIMULATION").arg(sim.appName()));
    ui_.window->installEventFilter(this);
    buildContent(sim, gif, recorder);
    installMenu(sim, gif, recorder);
    installDeveloperMenus(sim, viewPreferences);
}

SimWindow::~SimWindow() {
    if (monitor_) qApp->removeEventFilter(monitor_);
    delete ui_.window;
}

void SimWindow::setContentSize(QSize size) {
    const int menuHeight = ui_.window->menuBar()->isNativeMenuBar() ? 0 : ui_.window->menuBar()->sizeHint().height();
    ui_.window->resize(size.width(), size.height() + menuHeight);
    ui_.window->layout()->activate();
}

void SimWindow::buildContent(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder) {
    ui_.oled = new OLEDView;
    ui_.fitLabel = label(QString());
    QWidget* oledColumn = labColumn({ui_.oled, fullWidth(ui_.fitLabel)});
    takeSpareHeight(ui_.oled);

    QWidget* mainRow = new QWidget;
    auto* mainRowLayout = new QHBoxLayout(mainRow);
    mainRowLayout->setContentsMargins(0, 0, 0, 0);
    mainRowLayout->setSpacing(16);
    mainRowLayout->addWidget(oledColumn, 1);
    mainRowLayout->addWidget(buildSidebar(sim), 0);

    ui_.status = fullWidth(label(QString(), monospaced(11)));
    ui_.clocks = fullWidth(label(QString(), monospaced(11)));
    auto* notice = label(labTr("SIMULATION \u00b7 keine Ger\u00e4teverbindung \u00b7 kein echter Funkverkehr"));
    QPalette noticeColours = notice->palette();
    noticeColours.setColor(QPalette::WindowText, QColor(255, 159, 10));  // the system orange
    notice->setPalette(noticeColours);

    ui_.content = labColumn({
        label(QStringLiteral("%1 / Display Simulator").arg(sim.appName()), lab::font(22, true)),
        notice,
        ui_.status,
        fullWidth(mainRow),
        buildOptionsRow(sim, gif, recorder),
        buildClockRow(sim),
        ui_.clocks,
    });
    takeSpareHeight(mainRow);
    ui_.content->layout()->setContentsMargins(16, 16, 16, 16);
    ui_.content->setMinimumSize(minimumContent);
    labTabFocus(*ui_.content);  // Tab walks from the display through the controls, each ringed in turn
    ui_.window->setCentralWidget(ui_.content);
}

QWidget* SimWindow::buildSidebar(const Simulator& sim) {
    QStringList pets;
    for (int i = 0; i < sim.kibbuCount(); ++i)
        pets << QStringLiteral("%1 \u00b7 %2").arg(sim.kibbuName(i), sim.kibbuDescription(i));
    ui_.kibbus = fullWidth(new LabPopup(pets));
    connect(ui_.kibbus, &QComboBox::activated, this, &SimWindow::kibbuChosen);
    ui_.kibbus->hide();  // the pet interface is off in this build

    QStringList pageNames;
    for (int i = 0; i < sim.pageCount(); ++i) pageNames << QString::fromUtf8(sim.pageName(i));
    ui_.pages = fullWidth(new LabPopup(pageNames));
    connect(ui_.pages, &QComboBox::activated, this, [this](int index) { emit actionRequested(scenario::Page{index}); });

    ui_.events = new EventStack;
    for (const EventRow& entry : eventTable) {
        const QString title = labTr(entry.title);
        ui_.events->addArrangedWidget(fullWidth(actionButton(title, scenario::Event{entry.event}, entry.event)));
    }
    ui_.eventList = fullWidth(new QScrollArea);
    ui_.eventList->setWidget(ui_.events);
    ui_.eventList->setWidgetResizable(true);
    ui_.eventList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.eventList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui_.eventList->setFrameShape(QFrame::NoFrame);
    ui_.eventList->setMinimumHeight(80);
    ui_.eventList->setFocusPolicy(Qt::NoFocus);  // Tab stops at its buttons, which it scrolls into view

    const QString resetKey = shortcutText(WindowCommand::Reset);
    ElidedLabel* hint = label(labTr("2\u00d7 MENU: Sound \u00b7 3\u00d7: Sperre \u00b7 %1: RESET").arg(resetKey),
                     lab::font(10));

    ui_.sidebar = labColumn(commandButtons(scenario::CommandPlace::SidebarTop) + QList<QWidget*>{
        ui_.kibbus,
        label(labTr("ANSICHT")),
        ui_.pages,
        label(labTr("TESTEREIGNISSE \u2014 SIMULIERT")),
        ui_.eventList,
        label(labTr("WIO L1 PRO \u00b7 HARDWARETASTEN")),
        buildHardwareKeys(),
        hint,
    });
    takeSpareHeight(ui_.eventList);
    ui_.sidebar->setFixedWidth(sidebarWidth);
    return ui_.sidebar;
}

QWidget* SimWindow::buildHardwareKeys() {
    using names::Key;
    QWidget* joystickCluster = labColumn(
        {
            keyButton(QStringLiteral("\u2191"), Key::Up),
            labRow({keyButton(QStringLiteral("\u2190"), Key::Left), label(QStringLiteral("\u25cf")),
                    keyButton(QStringLiteral("\u2192"), Key::Right)}),
            keyButton(QStringLiteral("\u2193"), Key::Down),
        },
        Qt::AlignHCenter);
    ui_.enterButton = keyButton(QStringLiteral("ENTER"), Key::Enter);
    ui_.enterButton->setToolTip(
        labTr("Ein Ereignis: Druck auf den Joystick (SW2), keine zweite physische ENTER-Taste."));
    LabButton* menuButton = keyButton(labTr("MENU / Zur\u00fcck"), Key::Menu);
    menuButton->setToolTip(
        labTr("MENU K1, P0.08: 1x Zur\u00fcck, 2x Sound, 3x Tastensperre innerhalb 1,2 s."));
    ui_.resetButton = actionButton(QStringLiteral("RESET"), scenario::Command::Reset);
    ui_.resetButton->setToolTip(
        labTr("Normaler Reset (K2). Einstellungen bleiben erhalten. Kein Factory Reset."));
    return labRow({joystickCluster, labColumn({ui_.enterButton, menuButton, ui_.resetButton})});
}

QWidget* SimWindow::buildOptionsRow(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder) {
    ui_.zoom = new LabPopup(view_choices::zoomTitles());
    connect(ui_.zoom, &QComboBox::activated, this, &SimWindow::viewChosen);
    ui_.grid = checkbox(labTr("Pixelraster"), false);
    connect(ui_.grid, &QAbstractButton::clicked, this, &SimWindow::viewChosen);
    ui_.rate = new LabPopup(view_choices::rateTitles());
    ui_.rate->setCurrentIndex(view_choices::defaultRateIndex);  // read by every tick, no action of its own
    ui_.paused = checkbox(QStringLiteral("Pause"), false);
    connect(ui_.paused, &QAbstractButton::clicked, this, &SimWindow::optionsChanged);
    steps_ = new StepControls(*ui_.paused, [this](uint32_t ms) { emit stepRequested(ms); }, this);
    ui_.animate = checkbox(labTr("Animationen"), sim.animations());
    ui_.animate->hide();  // the device's own setting; it still answers a click
    connect(ui_.animate, &QAbstractButton::clicked, this,
            [this](bool on) { emit actionRequested(scenario::Settings{.animations = on}); });
    ui_.gif = new LabButton(QStringLiteral("GIF"));
    ui_.gif->setCheckbox(true);
    ui_.gif->setToolTip(
        labTr("OLED als animiertes GIF aufnehmen (%1), auf simulierter Zeit.").arg(shortcutText(WindowCommand::Gif)));
    connect(ui_.gif, &QAbstractButton::clicked, this, &SimWindow::gifRequested);
    connect(&gif, &GifCapture::activeChanged, ui_.gif, &QAbstractButton::setChecked);
    ui_.record = new LabButton(labTr("Aufnahme"));
    ui_.record->setCheckbox(true);
    ui_.record->setToolTip(labTr("Sitzung als Szenario aufnehmen (%1); %2: Schnappschuss.")
                               .arg(shortcutText(WindowCommand::Record), shortcutText(WindowCommand::Snapshot)));
    connect(ui_.record, &QAbstractButton::clicked, this, &SimWindow::recordRequested);
    connect(&recorder, &SessionRecorder::activeChanged, ui_.record, &QAbstractButton::setChecked);
    LabButton* png = button(QStringLiteral("PNG"), 0, [this] { emit screenshotRequested(); });
    // The row's command buttons carry tag 1, as the Preview button always has.
    return labRow(QList<QWidget*>{ui_.zoom, ui_.grid, ui_.rate, ui_.paused, steps_->tickButton(), steps_->longStepButton(),
                                  ui_.animate, png, ui_.gif, ui_.record} +
                  commandButtons(scenario::CommandPlace::OptionsRow, 1) + QList<QWidget*>{recorder.indicator()});
}

QWidget* SimWindow::buildClockRow(const Simulator& sim) {
    ui_.utcInput = new QLineEdit(QStringLiteral("1782864000"));
    ui_.utcInput->setFixedWidth(130);
    ui_.utcInput->setStyleSheet(QStringLiteral("color: white; background: rgb(41, 41, 41);"));
    connect(ui_.utcInput, &QLineEdit::returnPressed, this, &SimWindow::enterTime);
    ui_.zone = new LabSegments({QStringLiteral("Luxembourg"), QStringLiteral("UTC")});
    ui_.zone->setSelectedSegment(sim.luxembourg() ? 0 : 1);
    connect(ui_.zone, &LabSegments::segmentChosen, this,
            [this](int segment) { emit actionRequested(scenario::Settings{.luxembourg = segment == 0}); });

    auto* controls = new QWidget;
    auto* layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label(labTr("UTC-Epoch:")));
    layout->addWidget(ui_.utcInput);
    layout->addWidget(button(labTr("Setzen"), 0, [this] { enterTime(); }));
    layout->addWidget(ui_.zone);
    for (const TimePreset& preset : timePresets) {
        layout->addWidget(button(labTr(preset.title), preset.epoch, [this, epoch = preset.epoch] {
            ui_.utcInput->setText(QString::number(epoch));
            enterTime();
        }));
    }
    layout->addStretch(1);
    ui_.clockRow = controls;
    return controls;
}

void SimWindow::enterTime() {
    const std::optional<uint32_t> epoch = parseEpoch(ui_.utcInput->text());
    if (!epoch) {
        emit failed(epochError);
        return;
    }
    ui_.oled->setFocus();
    emit actionRequested(scenario::Settings{.utc = *epoch});
}

void SimWindow::installMenu(const Simulator& sim, GifCapture& gif, SessionRecorder& recorder) {
    QMenu* menu = ui_.window->menuBar()->addMenu(QString::fromUtf8(sim.appName()));
    const auto command = [menu](WindowCommand id) { return addCommand(*menu, id, singleWindow); };
    connect(command(WindowCommand::Reset), &QAction::triggered, this,
            [this] { emit actionRequested(scenario::Command::Reset); });
    monitor_ = new KeyboardMonitor(*ui_.window, this);
    connect(monitor_, &KeyboardMonitor::devicePressed, this,
            [this](uint8_t code) { emit actionRequested(scenario::Keys{{code}}); });
    qApp->installEventFilter(monitor_);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { qApp->removeEventFilter(monitor_); });
    connect(command(WindowCommand::TestEvents), &QAction::triggered, this, &SimWindow::chooseEvent);
    QAction* gifAction = command(WindowCommand::Gif);
    gifAction->setCheckable(true);
    connect(gifAction, &QAction::triggered, this, &SimWindow::gifRequested);
    connect(&gif, &GifCapture::activeChanged, gifAction, &QAction::setChecked);
    QAction* record = command(WindowCommand::Record);
    record->setCheckable(true);
    connect(record, &QAction::triggered, this, &SimWindow::recordRequested);
    connect(&recorder, &SessionRecorder::activeChanged, record, &QAction::setChecked);
    QAction* snapshot = command(WindowCommand::Snapshot);
    connect(snapshot, &QAction::triggered, this, &SimWindow::snapshotRequested);
    snapshot->setEnabled(false);
    connect(&recorder, &SessionRecorder::activeChanged, snapshot, &QAction::setEnabled);
    connect(command(WindowCommand::OpenMesh), &QAction::triggered, this, &SimWindow::meshRequested);
    steps_->installMenu(*ui_.window->menuBar(), singleWindow);
    connect(command(WindowCommand::Quit), &QAction::triggered, qApp, &QCoreApplication::quit);
}

void SimWindow::chooseEvent() {
    if (const std::optional<Simulator::Event> event = pickEvent(ui_.window)) emit actionRequested(scenario::Event{*event});
}

void SimWindow::installDeveloperMenus(const Simulator& sim, bool viewPreferences) {
    QMenuBar& bar = *ui_.window->menuBar();
    auto* view = new ViewMenu(bar, viewPreferences, singleWindow, [oled = ui_.oled](const PanelAids& aids) { oled->setAids(aids); });
    connect(view, &ViewMenu::viewChanged, this, &SimWindow::labelsChanged);
    auto* frames = new FrameMenu(*ui_.window, *ui_.oled, sim, this);
    connect(frames, &FrameMenu::keptChanged, this, &SimWindow::keptFrameChanged);
    connect(frames, &FrameMenu::saved, this, &SimWindow::saved);
    connect(frames, &FrameMenu::failed, this, &SimWindow::failed);
    addHelpMenu(bar, ui_.window, deviceKeyHelp(), singleWindow);
    addLanguageMenu(bar, viewPreferences, [this](const QString& notice) { emit saved(notice); });
    connect(ui_.oled, &OLEDView::pointerChanged, this, &SimWindow::labelsChanged);
}

void SimWindow::applyViewOptions() { showOnPanel(viewState()); }

void SimWindow::showOnPanel(const view_choices::ViewState& view) {
    ui_.oled->requestedZoom = view_choices::zoomChoice(view.zoom);
    ui_.oled->grid = view.grid;
    ui_.oled->update();
}

view_choices::ViewState SimWindow::viewState() const { return viewControls().state(); }

void SimWindow::showViewState(const view_choices::ViewState& view) {
    viewControls().show(view);
    showOnPanel(view);
}

ViewControls SimWindow::viewControls() const { return {ui_.zoom, ui_.rate, ui_.grid, ui_.paused}; }

void SimWindow::viewChosen() {
    applyViewOptions();
    emit optionsChanged();
}

LabButton* SimWindow::button(const QString& title, qint64 tag, const std::function<void()>& clicked) {
    auto* result = new LabButton(title, tag);
    connect(result, &QAbstractButton::clicked, this, clicked);
    return result;
}

LabButton* SimWindow::actionButton(const QString& title, const scenario::Action& action, qint64 tag) {
    return button(title, tag, [this, action] { emit actionRequested(action); });
}

LabButton* SimWindow::keyButton(const QString& title, names::Key key) {
    const uint8_t code = names::code(key);
    return actionButton(title, scenario::Keys{{code}}, code);
}

QList<QWidget*> SimWindow::commandButtons(scenario::CommandPlace place, qint64 tag) {
    QList<QWidget*> result;
    for (const scenario::CommandRow& row : scenario::commandRows()) {
        if (row.place == place) result << actionButton(labTr(row.title), row.command, tag);
    }
    return result;
}

LabButton* SimWindow::checkbox(const QString& title, bool on) {
    auto* result = new LabButton(title);
    result->setCheckbox(true);
    result->setChecked(on);
    return result;
}

bool SimWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.window && event->type() == QEvent::Resize) {
        ui_.oled->update();
        emit resized();
    }
    return false;
}
