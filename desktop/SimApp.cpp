#include "desktop/SimApp.h"

#include "desktop/ElidedLabel.h"
#include "desktop/EpochInput.h"
#include "desktop/EventStack.h"
#include "desktop/FrameMenu.h"
#include "desktop/GifCapture.h"
#include "desktop/KeyboardMonitor.h"
#include "desktop/LabButton.h"
#include "desktop/LabLook.h"
#include "desktop/LabPopup.h"
#include "desktop/LabSegments.h"
#include "desktop/MenuClickHint.h"
#include "desktop/OLEDView.h"
#include "desktop/PageBands.h"
#include "desktop/ProcessWide.h"
#include "desktop/SaveDialog.h"
#include "desktop/SessionRecorder.h"
#include "desktop/ShortcutHelp.h"
#include "desktop/StepControls.h"
#include "desktop/ViewMenu.h"
#include "desktop/ViewChoices.h"
#include "desktop/ViewStatus.h"
#include "image/Png.h"
#include "scenario/SessionRecording.h"
#include "simulator/EventTable.h"
#include "simulator/FrontEndClock.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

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

using view_choices::defaultRateIndex;
using view_choices::refreshRateHz;

constexpr int sidebarWidth = 300;
constexpr int tickMilliseconds = 17;  // whole milliseconds nearest 1/60 s that still paint at 60 Hz

int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Seconds broken down as universal time, so the host's own zone never applies.
QString universalTime(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    char text[32] = "";
    if (gmtime_r(&t, &parts)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return QString::fromLatin1(text);
}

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


// Children sit at the leading edge unless made full width.
QWidget* column(std::initializer_list<QWidget*> children, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* child : children) {
        const bool fills = child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        layout->addWidget(child, 0, fills ? Qt::Alignment() : alignment);
    }
    return container;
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
    return {std::min(SimApp::preferredContent.width(), visibleArea.width() - 60),
            std::min(SimApp::preferredContent.height(), visibleArea.height() - 60)};
}

SimApp::SimApp(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyNanoseconds)) {}

SimApp::~SimApp() {
    if (monitor_) qApp->removeEventFilter(monitor_);
    delete ui_.window;
    if (model == sim_.get()) model = nullptr;
}

void SimApp::launch(const std::function<void()>& beforeShow) {
    sim_ = std::make_unique<Simulator>();
    model = sim_.get();
    sim_->seed();
    if (!renderLayouts) restorePreferences();
    savedPet_ = sim_->kibbu();
    savedLux_ = sim_->luxembourg();
    savedAnim_ = sim_->animations();
    savedSound_ = sim_->soundEnabled();

    buildWindow();
    installMenu();
    installDeveloperMenus();
    // Sized once the menu bar exists, which takes its height from the window, not from the content.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ui_.window->move(40, 40);
    setContentSize(launchContentSize(screen ? screen->availableGeometry().size() : preferredContent));

    sim_->showSplash();
    lastTick_ = lastPaint_ = clock_();
    lastPixels_.fill(0xFF);

    if (renderLayouts) {
        // Laid out like a shown window, but never put on screen.
        ui_.window->setAttribute(Qt::WA_DontShowOnScreen);
        ui_.window->show();
        sync();
        return;
    }
    ui_.content->layout()->activate();
    if (beforeShow) beforeShow();
    lastTick_ = lastPaint_ = clock_();
    sync();
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &SimApp::tick);
    timer_->start(tickMilliseconds);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        timer_->stop();
        recorder_->finish();
        qApp->removeEventFilter(monitor_);
    });
    ui_.window->show();
    ui_.window->raise();
    ui_.window->activateWindow();
    ui_.oled->setFocus();
}

void SimApp::restorePreferences() {
    if (auto on = preferences_.boolean(Preferences::timezoneLux)) sim_->setLuxembourg(*on);
    if (auto on = preferences_.boolean(Preferences::soundEnabled)) sim_->setSoundEnabled(*on);
    if (auto on = preferences_.boolean(Preferences::animations)) sim_->setAnimations(*on);
}

void SimApp::storeChangedPreferences() {
    if (savedLux_ == sim_->luxembourg() && savedAnim_ == sim_->animations() && savedPet_ == sim_->kibbu() &&
        savedSound_ == sim_->soundEnabled())
        return;
    preferences_.setBoolean(Preferences::soundEnabled, sim_->soundEnabled());
    savedSound_ = sim_->soundEnabled();
    preferences_.setBoolean(Preferences::timezoneLux, sim_->luxembourg());
    preferences_.setBoolean(Preferences::animations, sim_->animations());
    savedLux_ = sim_->luxembourg();
    savedAnim_ = sim_->animations();
    savedPet_ = sim_->kibbu();
    preferences_.setInteger(Preferences::pet, savedPet_);
}

void SimApp::setContentSize(QSize size) {
    const int menuHeight = ui_.window->menuBar()->isNativeMenuBar() ? 0 : ui_.window->menuBar()->sizeHint().height();
    ui_.window->resize(size.width(), size.height() + menuHeight);
    ui_.window->layout()->activate();
}

void SimApp::buildWindow() {
    lab::applyDarkLook();

    ui_.window = new QMainWindow;
    ui_.window->setWindowTitle(QStringLiteral("%1 Simulator \u2014 SIMULATION").arg(sim_->appName()));
    ui_.window->installEventFilter(this);
    gif_ = new GifCapture([this]() -> Simulator& { return *sim_; }, ui_.window, this);
    connect(gif_, &GifCapture::saveFailed, this, [this](const QString& path) {
        reportFailure(QStringLiteral("SIMULATION: GIF nicht gespeichert: %1").arg(path));
    });
    recorder_ = new SessionRecorder(*sim_, ui_.window, this);
    connect(recorder_, &SessionRecorder::advanced, gif_, &GifCapture::advanced);
    connect(gif_, &GifCapture::lengthLimitReached, this, &SimApp::reportFailure);
    connect(recorder_, &SessionRecorder::failed, this, &SimApp::reportFailure);
    connect(recorder_, &SessionRecorder::notice, this, &SimApp::reportFailure);
    connect(recorder_, &SessionRecorder::activeChanged, this, &SimApp::sync);

    ui_.oled = new OLEDView;
    ui_.fitLabel = label(QString());
    QWidget* oledColumn = column({ui_.oled, fullWidth(ui_.fitLabel)});
    takeSpareHeight(ui_.oled);

    QWidget* mainRow = new QWidget;
    auto* mainRowLayout = new QHBoxLayout(mainRow);
    mainRowLayout->setContentsMargins(0, 0, 0, 0);
    mainRowLayout->setSpacing(16);
    mainRowLayout->addWidget(oledColumn, 1);
    mainRowLayout->addWidget(buildSidebar(), 0);

    ui_.status = fullWidth(label(QString(), monospaced(11)));
    ui_.clocks = fullWidth(label(QString(), monospaced(11)));
    auto* notice = label(QStringLiteral("SIMULATION \u00b7 keine Ger\u00e4teverbindung \u00b7 kein echter Funkverkehr"));
    QPalette noticeColours = notice->palette();
    noticeColours.setColor(QPalette::WindowText, QColor(255, 159, 10));  // the system orange
    notice->setPalette(noticeColours);

    ui_.content = column({
        label(QStringLiteral("%1 / Display Simulator").arg(sim_->appName()), lab::font(22, true)),
        notice,
        ui_.status,
        fullWidth(mainRow),
        buildOptionsRow(),
        buildClockRow(),
        ui_.clocks,
    });
    takeSpareHeight(mainRow);
    ui_.content->layout()->setContentsMargins(16, 16, 16, 16);
    ui_.content->setMinimumSize(minimumContent);
    ui_.window->setCentralWidget(ui_.content);
}

QWidget* SimApp::buildSidebar() {
    QStringList pets;
    for (int i = 0; i < sim_->kibbuCount(); ++i)
        pets << QStringLiteral("%1 \u00b7 %2").arg(sim_->kibbuName(i), sim_->kibbuDescription(i));
    ui_.kibbus = fullWidth(new LabPopup(pets));
    connect(ui_.kibbus, &QComboBox::activated, this, &SimApp::kibbuChanged);
    ui_.kibbus->hide();  // the pet interface is off in this build

    QStringList pageNames;
    for (int i = 0; i < sim_->pageCount(); ++i) pageNames << QString::fromUtf8(sim_->pageName(i));
    ui_.pages = fullWidth(new LabPopup(pageNames));
    connect(ui_.pages, &QComboBox::activated, this, &SimApp::pageChanged);

    ui_.events = new EventStack;
    for (const EventRow& entry : eventTable) {
        auto* eventButton = fullWidth(new LabButton(QString::fromUtf8(entry.title), entry.event));
        connect(eventButton, &QAbstractButton::clicked, this, [this, eventButton] { eventPressed(int(eventButton->tag())); });
        ui_.events->addArrangedWidget(eventButton);
    }
    ui_.eventList = fullWidth(new QScrollArea);
    ui_.eventList->setWidget(ui_.events);
    ui_.eventList->setWidgetResizable(true);
    ui_.eventList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui_.eventList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui_.eventList->setFrameShape(QFrame::NoFrame);
    ui_.eventList->setMinimumHeight(80);

    using names::Key;
    QWidget* joystickCluster = column(
        {
            button(QStringLiteral("\u2191"), names::code(Key::Up), &SimApp::pressKey),
            labRow({button(QStringLiteral("\u2190"), names::code(Key::Left), &SimApp::pressKey),
                 label(QStringLiteral("\u25cf")),
                 button(QStringLiteral("\u2192"), names::code(Key::Right), &SimApp::pressKey)}),
            button(QStringLiteral("\u2193"), names::code(Key::Down), &SimApp::pressKey),
        },
        Qt::AlignHCenter);
    ui_.enterButton = button(QStringLiteral("ENTER"), names::code(Key::Enter), &SimApp::pressKey);
    ui_.enterButton->setToolTip(
        QStringLiteral("Ein Ereignis: Druck auf den Joystick (SW2), keine zweite physische ENTER-Taste."));
    LabButton* menuButton = button(QStringLiteral("MENU / Zur\u00fcck"), names::code(Key::Menu), &SimApp::pressKey);
    menuButton->setToolTip(
        QStringLiteral("MENU K1, P0.08: 1x Zur\u00fcck, 2x Sound, 3x Tastensperre innerhalb 1,2 s."));
    ui_.resetButton = button(QStringLiteral("RESET"), &SimApp::hardwareReset);
    ui_.resetButton->setToolTip(
        QStringLiteral("Normaler Reset (K2). Einstellungen bleiben erhalten. Kein Factory Reset."));

    const QString resetKey = QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText);
    ElidedLabel* hint = label(QStringLiteral("2\u00d7 MENU: Sound \u00b7 3\u00d7: Sperre \u00b7 %1: RESET").arg(resetKey),
                     lab::font(10));

    ui_.sidebar = column({
        button(QStringLiteral("STARTANIMATION"), &SimApp::showSplash),
        ui_.kibbus,
        label(QStringLiteral("ANSICHT")),
        ui_.pages,
        label(QStringLiteral("TESTEREIGNISSE \u2014 SIMULIERT")),
        ui_.eventList,
        label(QStringLiteral("WIO L1 PRO \u00b7 HARDWARETASTEN")),
        labRow({joystickCluster, column({ui_.enterButton, menuButton, ui_.resetButton})}),
        hint,
    });
    takeSpareHeight(ui_.eventList);
    ui_.sidebar->setFixedWidth(sidebarWidth);
    return ui_.sidebar;
}

QWidget* SimApp::buildOptionsRow() {
    ui_.zoom = new LabPopup(view_choices::zoomTitles());
    connect(ui_.zoom, &QComboBox::activated, this, &SimApp::optionsChanged);
    ui_.grid = checkbox(QStringLiteral("Pixelraster"), false);
    ui_.rate = new LabPopup(view_choices::rateTitles());
    ui_.rate->setCurrentIndex(defaultRateIndex);  // read by every tick, no action of its own
    ui_.paused = checkbox(QStringLiteral("Pause"), false);
    steps_ = new StepControls(*ui_.paused, [this](uint32_t ms) { step(ms); }, this);
    ui_.animate = checkbox(QStringLiteral("Animationen"), sim_->animations());
    ui_.animate->hide();  // still read by the options action
    ui_.gif = new LabButton(QStringLiteral("GIF"));
    ui_.gif->setCheckbox(true);
    ui_.gif->setToolTip(QStringLiteral("OLED als animiertes GIF aufnehmen (F8), auf simulierter Zeit."));
    connect(ui_.gif, &QAbstractButton::clicked, gif_, &GifCapture::toggle);
    connect(gif_, &GifCapture::activeChanged, ui_.gif, &QAbstractButton::setChecked);
    ui_.record = new LabButton(QStringLiteral("Aufnahme"));
    ui_.record->setCheckbox(true);
    ui_.record->setToolTip(QStringLiteral("Sitzung als Szenario aufnehmen (F9); F10: Schnappschuss."));
    connect(ui_.record, &QAbstractButton::clicked, recorder_, &SessionRecorder::toggle);
    connect(recorder_, &SessionRecorder::activeChanged, ui_.record, &QAbstractButton::setChecked);
    return labRow({ui_.zoom, ui_.grid, ui_.rate, ui_.paused, steps_->tickButton(), steps_->longStepButton(), ui_.animate,
                button(QStringLiteral("PNG"), &SimApp::screenshot), ui_.gif, ui_.record,
                button(QStringLiteral("Preview"), &SimApp::showPreview, 1), recorder_->indicator()});
}

QWidget* SimApp::buildClockRow() {
    ui_.utcInput = new QLineEdit(QStringLiteral("1782864000"));
    ui_.utcInput->setFixedWidth(130);
    ui_.utcInput->setStyleSheet(QStringLiteral("color: white; background: rgb(41, 41, 41);"));
    connect(ui_.utcInput, &QLineEdit::returnPressed, this, &SimApp::setTime);
    ui_.zone = new LabSegments({QStringLiteral("Luxembourg"), QStringLiteral("UTC")});
    ui_.zone->setSelectedSegment(sim_->luxembourg() ? 0 : 1);
    connect(ui_.zone, &LabSegments::segmentChosen, this, &SimApp::zoneChanged);

    auto* controls = new QWidget;
    auto* layout = new QHBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label(QStringLiteral("UTC-Epoch:")));
    layout->addWidget(ui_.utcInput);
    layout->addWidget(button(QStringLiteral("Setzen"), &SimApp::setTime));
    layout->addWidget(ui_.zone);
    for (const TimePreset& preset : timePresets)
        layout->addWidget(button(QString::fromUtf8(preset.title), preset.epoch, &SimApp::timePreset));
    layout->addStretch(1);
    ui_.clockRow = controls;
    return controls;
}

void SimApp::installMenu() {
    QMenu* menu = ui_.window->menuBar()->addMenu(QString::fromUtf8(sim_->appName()));
    QAction* reset = menu->addAction(QStringLiteral("RESET (Einstellungen erhalten)"), this, &SimApp::hardwareReset);
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    reset->setAutoRepeat(false);
    monitor_ = new KeyboardMonitor(*ui_.window, *reset, this);
    connect(monitor_, &KeyboardMonitor::devicePressed, this, [this](uint8_t code) { pressKey(code); });
    qApp->installEventFilter(monitor_);
    QAction* gif = menu->addAction(QStringLiteral("GIF"), gif_, &GifCapture::toggle);
    gif->setCheckable(true);
    gif->setShortcut(QKeySequence(Qt::Key_F8));
    connect(gif_, &GifCapture::activeChanged, gif, &QAction::setChecked);
    QAction* record = menu->addAction(QStringLiteral("Aufnahme"), recorder_, &SessionRecorder::toggle);
    record->setCheckable(true);
    record->setShortcut(QKeySequence(Qt::Key_F9));
    connect(recorder_, &SessionRecorder::activeChanged, record, &QAction::setChecked);
    QAction* snapshot = menu->addAction(QStringLiteral("Schnappschuss"), recorder_, &SessionRecorder::markSnapshot);
    snapshot->setShortcut(QKeySequence(Qt::Key_F10));
    snapshot->setEnabled(false);
    connect(recorder_, &SessionRecorder::activeChanged, snapshot, &QAction::setEnabled);
    menu->addAction(QStringLiteral("Mesh \u00f6ffnen\u2026"), this, &SimApp::meshRequested);
    steps_->installMenu(*ui_.window->menuBar());
    QAction* quit = menu->addAction(QStringLiteral("Beenden"), qApp, &QCoreApplication::quit);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void SimApp::installDeveloperMenus() {
    QMenuBar& bar = *ui_.window->menuBar();
    connect(new ViewMenu(bar, *ui_.oled, !renderLayouts), &ViewMenu::viewChanged, this, &SimApp::syncLabels);
    auto* frames = new FrameMenu(*ui_.window, *ui_.oled, *sim_, this);
    connect(frames, &FrameMenu::keptChanged, this, &SimApp::sync);
    connect(frames, &FrameMenu::saved, this, &SimApp::reportSaved);
    connect(frames, &FrameMenu::failed, this, &SimApp::reportFailure);
    addHelpMenu(bar, ui_.window);
    connect(ui_.oled, &OLEDView::pointerChanged, this, &SimApp::syncLabels);
}

LabButton* SimApp::button(const QString& title, qint64 tag, void (SimApp::*action)(qint64)) {
    auto* result = new LabButton(title, tag);
    connect(result, &QAbstractButton::clicked, this, [this, action, tag] { (this->*action)(tag); });
    return result;
}

LabButton* SimApp::button(const QString& title, void (SimApp::*action)(), qint64 tag) {
    auto* result = new LabButton(title, tag);
    connect(result, &QAbstractButton::clicked, this, action);
    return result;
}

LabButton* SimApp::checkbox(const QString& title, bool on) {
    auto* result = new LabButton(title);
    result->setCheckbox(true);
    result->setChecked(on);
    connect(result, &QAbstractButton::clicked, this, &SimApp::optionsChanged);
    return result;
}

bool SimApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.window && event->type() == QEvent::Resize) {
        ui_.oled->update();
        sync();
    }
    return false;
}

void SimApp::tick() {
    const int64_t now = clock_();
    const uint32_t ms = takeWholeMilliseconds(lastTick_, now, nanosecondsPerMillisecond);
    if (!ui_.paused->isChecked()) recorder_->advance(ms);
    if (double(now - lastPaint_) / 1e9 >= 1.0 / refreshRateHz(ui_.rate->currentIndex())) {
        lastPaint_ = now;
        sync();
    }
}

void SimApp::sync() {
    sim_->render();
    gif_->rendered();
    syncPopups();
    hideSpareRows();
    if (!renderLayouts) storeChangedPreferences();
    syncLabels();
    repaintChangedFrame();
}

void SimApp::syncPopups() {
    ui_.pages->setCurrentIndex(sim_->pageIndex());
    ui_.animate->setChecked(sim_->animations());
    ui_.zone->setSelectedSegment(sim_->luxembourg() ? 0 : 1);
}

void SimApp::hideSpareRows() {
    ui_.content->setMinimumSize(minimumContent);
    ui_.clockRow->hide();
    ui_.clocks->hide();
}

void SimApp::syncLabels() {
    QString status = viewStatus(*ui_.oled, sim_->buffer(), QString::fromStdString(sim_->status()));
    const QString menuHint = menuClickHint(sim_->menuClicks(), ui_.paused->isChecked());
    if (!menuHint.isEmpty()) status = menuHint + QStringLiteral(" | ") + status;
    if (!banner_.isEmpty()) status = banner_ + QStringLiteral(" | ") + status;
    notice_.show(*ui_.status, status, clock_());
    if (bannerFailure_ && notice_.failure(clock_()).isEmpty()) {
        QPalette colours = ui_.status->palette();
        colours.setColor(QPalette::WindowText, statusFailureColour());
        ui_.status->setPalette(colours);
    }
    ui_.clocks->setText(QStringLiteral("UTC %1 | Anzeige %2 (%3)")
                            .arg(universalTime(sim_->utc()), universalTime(sim_->local()),
                                 sim_->luxembourg() ? QStringLiteral("Europe/Luxembourg") : QStringLiteral("UTC")));
    ui_.fitLabel->setText(ui_.oled->fitText());
}

void SimApp::repaintChangedFrame() {
    const uint8_t* frame = sim_->buffer();
    if (std::memcmp(frame, lastPixels_.data(), lastPixels_.size()) != 0) {
        ui_.oled->changedPages = changedPages(lastPixels_.data(), frame);
        std::memcpy(lastPixels_.data(), frame, lastPixels_.size());
        ui_.oled->update();
    }
}

void SimApp::perform(const scenario::Action& action) {
    recorder_->perform(action);
    sync();
}

void SimApp::kibbuChanged() {
    sim_->selectKibbu(ui_.kibbus->currentIndex());
    sync();
}

void SimApp::pageChanged() {
    perform(scenario::Page{ui_.pages->currentIndex()});
}

void SimApp::eventPressed(int event) {
    perform(scenario::Event{Simulator::Event(event)});
}

void SimApp::pressKey(qint64 code) {
    perform(scenario::Keys{{uint8_t(code & 0xFF)}});
}

void SimApp::hardwareReset() {
    lastTick_ = clock_();  // time spent before the reset is not handed to the new device
    perform(scenario::Command::Reset);
}

void SimApp::showSplash() {
    perform(scenario::Command::Splash);
}

void SimApp::showPreview() {
    perform(scenario::Command::Preview);
}

void SimApp::optionsChanged() {
    const int zoomIndex = ui_.zoom->currentIndex();
    ui_.oled->requestedZoom = view_choices::zoomChoice(zoomIndex);
    ui_.oled->grid = ui_.grid->isChecked();
    ui_.oled->update();
    if (ui_.animate->isChecked() != sim_->animations()) {
        perform(scenario::Settings{.animations = ui_.animate->isChecked()});
    } else {
        sync();
    }
}

void SimApp::zoneChanged() {
    perform(scenario::Settings{.luxembourg = ui_.zone->selectedSegment() == 0});
}

void SimApp::setTime() {
    const std::optional<uint32_t> epoch = parseEpoch(ui_.utcInput->text());
    if (!epoch) {
        reportFailure(epochError);
        return;
    }
    ui_.oled->setFocus();
    perform(scenario::Settings{.utc = *epoch});
}

void SimApp::timePreset(qint64 epoch) {
    ui_.utcInput->setText(QString::number(epoch));
    setTime();
}

void SimApp::screenshot() {
    openSaveDialog(ui_.window, QStringLiteral("%1-simulation.png").arg(sim_->appSlug()),
                   [this](const QString& path) { saveScreenshot(path); });
}

void SimApp::saveScreenshot(const QString& path) {
    std::string reason;
    if (writePng(sim_->buffer(), path.toStdString(), 1, &reason)) {
        reportSaved();
        return;
    }
    reportFailure(QStringLiteral("SIMULATION: PNG nicht gespeichert: %1 (%2)").arg(path, QString::fromStdString(reason)));
}

void SimApp::step(uint32_t ms) {
    if (!ui_.paused->isChecked()) return;
    recorder_->advance(ms);  // while recording, in whole scenario ticks
    sync();
}

void SimApp::reportFailure(const QString& message) {
    notice_.fail(message, clock_());
    syncLabels();
}

void SimApp::reportSaved() {
    notice_.saved();
    syncLabels();
}

void SimApp::setBanner(const QString& text, bool failure) {
    banner_ = text;
    bannerFailure_ = failure && !text.isEmpty();
    syncLabels();
}

void SimApp::holdTime(bool held) {
    if (!timer_) return;
    if (held) {
        timer_->stop();
        return;
    }
    lastTick_ = clock_();  // the held time is not handed to the device afterwards
    timer_->start(tickMilliseconds);
}
