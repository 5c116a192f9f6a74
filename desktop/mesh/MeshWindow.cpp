#include "desktop/mesh/MeshWindow.h"

#include "desktop/kit/Language.h"
#include "desktop/oled/ViewControls.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/ShortcutHelp.h"
#include "desktop/kit/StepControls.h"
#include "desktop/kit/WindowCommands.h"
#include "desktop/mesh/MeshMap.h"
#include "desktop/mesh/MeshPanel.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/oled/EventPicker.h"
#include "desktop/oled/KeyboardMonitor.h"
#include "desktop/oled/ViewChoices.h"
#include "desktop/oled/ViewMenu.h"
#include "simulator/EventTable.h"
#include "simulator/Simulator.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

LabButton* checkbox(const QString& title) {
    auto* button = new LabButton(title);
    button->setCheckbox(true);
    return button;
}

}  // namespace

MeshWindow::MeshWindow(QMainWindow& window, const QString& file, scenario::MeshPlay& play, QWidget& recordingIndicator,
                       QObject* parent)
    : QObject(parent) {
    ui_.window = &window;
    ui_.window->setWindowTitle(QStringLiteral("Mesh \u2014 %1 \u2014 SIMULATION").arg(file));
    ui_.window->installEventFilter(this);
    buildContent(play, recordingIndicator);
    installMenu();
    ui_.window->resize(1400, 900);
}

MeshWindow::~MeshWindow() {
    if (monitor_) qApp->removeEventFilter(monitor_);
    delete ui_.window;
}

void MeshWindow::show() {
    ui_.window->show();
    ui_.window->raise();
    ui_.window->activateWindow();
}

void MeshWindow::applyView() {
    const view_choices::ViewState view = viewState();
    ui_.grid->setView(view_choices::zoomChoice(view.zoom), view.grid);
}

view_choices::ViewState MeshWindow::viewState() const { return viewControls().state(); }

void MeshWindow::showViewState(const view_choices::ViewState& view) {
    viewControls().show(view);
    applyView();
}

ViewControls MeshWindow::viewControls() const { return {ui_.zoom, ui_.rate, ui_.gridLines, ui_.paused}; }

bool MeshWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.window && event->type() == QEvent::Close) emit closing();
    return false;
}

void MeshWindow::buildContent(scenario::MeshPlay& play, QWidget& recordingIndicator) {
    ui_.panel = new MeshPanel(play);
    ui_.grid = ui_.panel->grid();
    ui_.map = ui_.panel->map();
    ui_.timeline = ui_.panel->timeline();
    ui_.follow = ui_.panel->follow();
    ui_.packet = ui_.panel->packet();
    ui_.map->setToolTip(labTr("Ziehen: Knoten verschieben, auf freier Fl\u00e4che die Karte \u00b7 Rad: Zoom \u00b7 "
                                       "Rechtsklick: Funk aus/an \u00b7 Klick auf ein Ger\u00e4t: Tasten dorthin \u00b7 %1: einpassen")
                            .arg(shortcutText(WindowCommand::FitMap)));
    connectPanel();
    ui_.status = new ElidedLabel(QString(), lab::font(11));
    ui_.status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    QLabel* notice =
        labCaption(labTr("SIMULATION \u00b7 keine Ger\u00e4teverbindung \u00b7 kein echter Funkverkehr"));
    QPalette orange = notice->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 159, 10));
    notice->setPalette(orange);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(notice);
    layout->addWidget(ui_.status);
    layout->addWidget(buildControlRow(recordingIndicator));
    layout->addWidget(buildNodeRow());
    layout->addWidget(ui_.panel, 1);
    ui_.window->setCentralWidget(content);
}

void MeshWindow::connectPanel() {
    connect(ui_.grid, &NodeGrid::nodeChosen, this, &MeshWindow::focusRequested);
    connect(ui_.map, &MeshMap::nodeChosen, this, &MeshWindow::focusRequested);
    connect(ui_.map, &MeshMap::switchRequested, this, &MeshWindow::switchRequested);
    connect(ui_.map, &MeshMap::dragStarted, this, &MeshWindow::dragStarted);
    connect(ui_.map, &MeshMap::nodeDragged, this, &MeshWindow::nodeDragged);
    connect(ui_.map, &MeshMap::nodeDropped, this, &MeshWindow::nodeDropped);
}

QWidget* MeshWindow::buildControlRow(QWidget& recordingIndicator) {
    ui_.zoom = new LabPopup(view_choices::zoomTitles());
    connect(ui_.zoom, &QComboBox::activated, this, &MeshWindow::applyView);
    ui_.gridLines = checkbox(labTr("Pixelraster"));
    connect(ui_.gridLines, &QAbstractButton::clicked, this, &MeshWindow::applyView);
    ui_.rate = new LabPopup(view_choices::rateTitles());
    ui_.rate->setCurrentIndex(view_choices::defaultRateIndex);
    ui_.paused = checkbox(QStringLiteral("Pause"));
    steps_ = new StepControls(*ui_.paused, [this](uint32_t ms) { emit stepRequested(ms); }, this);
    auto* png = new LabButton(QStringLiteral("PNG"));
    png->setToolTip(labTr("Bild des Ger\u00e4ts mit Fokus oder aller Ger\u00e4te"));
    connect(png, &QAbstractButton::clicked, this, [this, png] {
        QMenu menu;
        menu.addAction(labTr("Ger\u00e4t mit Fokus\u2026"), this, &MeshWindow::nodePngRequested);
        menu.addAction(labTr("Alle Ger\u00e4te\u2026"), this, &MeshWindow::meshPngRequested);
        menu.exec(png->mapToGlobal(QPoint(0, png->height())));
    });
    ui_.record = checkbox(labTr("Aufnahme"));
    ui_.record->setToolTip(
        labTr("Das Mesh neu starten und als Szenario aufnehmen (%1)").arg(shortcutText(WindowCommand::Record)));
    connect(ui_.record, &QAbstractButton::clicked, this, &MeshWindow::recordRequested);
    ui_.gif = checkbox(QStringLiteral("GIF"));
    ui_.gif->setToolTip(labTr("Das Ger\u00e4t mit Fokus als animiertes GIF aufnehmen (%1), auf simulierter Zeit")
                            .arg(shortcutText(WindowCommand::Gif)));
    connect(ui_.gif, &QAbstractButton::clicked, this, &MeshWindow::gifRequested);
    return labRow({ui_.zoom, ui_.gridLines, ui_.rate, ui_.paused, steps_->tickButton(), steps_->longStepButton(), png,
                   ui_.gif, ui_.record, &recordingIndicator});
}

QWidget* MeshWindow::buildNodeRow() {
    QStringList pages;
    for (int i = 0; i < Simulator::pageCount(); ++i) pages << QString::fromUtf8(Simulator::pageName(i));
    ui_.pages = new LabPopup(pages);
    connect(ui_.pages, &QComboBox::activated, this, [this](int page) { emit actionRequested(scenario::Page{page}); });
    QStringList events;
    for (const EventRow& entry : eventTable) events << labTr(entry.title);
    ui_.events = new LabPopup(events);
    connect(ui_.events, &QComboBox::activated, this,
            [this](int index) { emit actionRequested(scenario::Event{eventTable[index].event}); });
    auto* reset = new LabButton(QStringLiteral("RESET"));
    connect(reset, &QAbstractButton::clicked, this, [this] { emit actionRequested(scenario::Command::Reset); });
    ui_.search = new QLineEdit;
    ui_.search->setPlaceholderText(labTr("Knoten suchen (%1)").arg(shortcutText(WindowCommand::FindNode)));
    ui_.search->setFixedWidth(220);
    ui_.search->setClearButtonEnabled(true);
    ui_.search->setFocusPolicy(Qt::ClickFocus);  // keys go to the devices until one asks for the field
    connect(ui_.search, &QLineEdit::returnPressed, this, &MeshWindow::seek);
    return labRow({labCaption(labTr("GER\u00c4T MIT FOKUS \u2014 ANSICHT")), ui_.pages,
                   labCaption(labTr("TESTEREIGNIS")), ui_.events, reset, ui_.search});
}

void MeshWindow::seek() {
    const QString text = ui_.search->text();
    if (const std::optional<uint32_t> node = ui_.map->nodeNamed(text)) {
        ui_.map->centreOn(*node);
        ui_.search->clearFocus();  // the keys go back to the device
        return;
    }
    if (!text.trimmed().isEmpty()) emit searchFailed(labTr("SIMULATION: kein Knoten \u201e%1\u201c").arg(text.trimmed()));
}

void MeshWindow::installMenu() {
    QMenuBar& bar = *ui_.window->menuBar();
    QMenu* menu = bar.addMenu(QStringLiteral("Mesh"));
    const auto command = [menu](WindowCommand id) { return addCommand(*menu, id, meshWindow); };
    connect(command(WindowCommand::Reset), &QAction::triggered, this,
            [this] { emit actionRequested(scenario::Command::Reset); });
    monitor_ = new KeyboardMonitor(*ui_.window, this);
    connect(monitor_, &KeyboardMonitor::devicePressed, this,
            [this](uint8_t code) { emit actionRequested(scenario::Keys{{code}}); });
    qApp->installEventFilter(monitor_);
    connect(command(WindowCommand::TestEvents), &QAction::triggered, this, [this] {
        if (const std::optional<Simulator::Event> event = pickEvent(ui_.window)) emit actionRequested(scenario::Event{*event});
    });
    QAction* next = command(WindowCommand::NextDevice);
    next->setAutoRepeat(true);
    connect(next, &QAction::triggered, this, [this] { emit focusStepped(1); });
    QAction* previous = command(WindowCommand::PreviousDevice);
    previous->setAutoRepeat(true);
    connect(previous, &QAction::triggered, this, [this] { emit focusStepped(-1); });
    connect(command(WindowCommand::FitMap), &QAction::triggered, ui_.map, &MeshMap::fit);
    connect(command(WindowCommand::FindNode), &QAction::triggered, ui_.search, [this] {
        ui_.search->setFocus();
        ui_.search->selectAll();
    });
    connect(command(WindowCommand::Gif), &QAction::triggered, this, &MeshWindow::gifRequested);
    connect(command(WindowCommand::Record), &QAction::triggered, this, &MeshWindow::recordRequested);
    connect(command(WindowCommand::RadioLog), &QAction::triggered, this, &MeshWindow::radioLogRequested);
    steps_->installMenu(bar, meshWindow);
    new ViewMenu(bar, true, meshWindow, [grid = ui_.grid](const PanelAids& aids) { grid->setAids(aids); });
    QAction* keep = addCommand(*bar.addMenu(QStringLiteral("Frame")), WindowCommand::KeepFrame, meshWindow);
    keep->setCheckable(true);
    connect(keep, &QAction::triggered, this, &MeshWindow::keepFrameRequested);
    connect(command(WindowCommand::Close), &QAction::triggered, ui_.window, &QWidget::close);
    connect(command(WindowCommand::Quit), &QAction::triggered, qApp, &QCoreApplication::quit);
    addHelpMenu(bar, ui_.window, deviceKeyHelp(), meshWindow);
    addLanguageMenu(bar, true, [this](const QString& notice) { emit told(notice); });
}
