#include "desktop/ReplayWindow.h"

#include "desktop/kit/LabLook.h"
#include "desktop/kit/WindowCommands.h"
#include "desktop/mesh/MeshPanel.h"
#include "desktop/oled/OLEDView.h"
#include "scenario/play/MeshPlay.h"
#include "simulator/Simulator.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

ReplayWindow::ReplayWindow(const std::string& file, const scenario::Scenario& scenario)
    : scenario_(scenario),
      store_(runner::snapshotFolderFor(file), output_.path().toStdString(), false,
             runner::acceptCommand(
                 QCoreApplication::arguments().value(0, QStringLiteral("varnel-simulator")).toStdString(), file)),
      player_(std::make_unique<scenario::Player>(scenario_, store_)),
      steps_(new QListWidget),
      message_(new QLabel) {
    lab::applyDarkLook();  // as the mesh window and the single window: their node titles are light on dark
    setWindowTitle(QStringLiteral("%1 \u2014 %2").arg(QString::fromStdString(scenario.name), QString::fromStdString(file)));
    for (const scenario::Step& step : scenario.steps)
        steps_->addItem(QStringLiteral("%1: %2").arg(step.where.line).arg(QString::fromStdString(step.label)));
    steps_->setFixedWidth(320);
    // A long step reads whole over as many lines as it needs, never cut at the edge.
    steps_->setWordWrap(true);
    steps_->setTextElideMode(Qt::ElideNone);
    steps_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    steps_->setResizeMode(QListView::Adjust);
    message_->setWordWrap(true);
    auto* column = new QVBoxLayout;
    if (scenario::MeshPlay* mesh = player_->mesh()) {
        panel_ = new MeshPanel(*mesh);
        column->addWidget(panel_, 1);
    } else {
        oled_ = new OLEDView;
        column->addWidget(oled_, 1);
    }
    column->addWidget(message_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(column, 1);
    layout->addWidget(steps_);
    resize(panel_ ? 1400 : 1000, panel_ ? 860 : 600);
    // It has no menu bar, so the usual ways out are here: without them only a window manager closes it.
    for (const QKeySequence& keys :
         {shortcutOf(WindowCommand::Quit), shortcutOf(WindowCommand::Close), shortcutOf(WindowCommand::LeaveReplay)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    QTimer::singleShot(0, this, &ReplayWindow::playNext);
}

ReplayWindow::~ReplayWindow() = default;

void ReplayWindow::playNext() {
    if (player_->finished()) return;
    steps_->setCurrentRow(next_++);
    const uint64_t before = player_->result().simulatedMs;
    const scenario::StepOutcome& outcome = player_->playNext();
    player_->simulator().render();
    if (panel_) {
        panel_->refresh();
        panel_->nodesChanged();  // a step may have moved the keys, a node or a switch
    }
    if (oled_) oled_->show(frame::copyOf(player_->simulator().buffer()));
    if (outcome.status == scenario::StepOutcome::Status::Failed) {
        message_->setStyleSheet(QStringLiteral("color: rgb(255, 69, 58);"));
        message_->setText(QString::fromStdString(outcome.message));
        if (player_->finished()) return;
    }
    if (player_->finished()) {
        if (message_->text().isEmpty()) message_->setText(QStringLiteral("PASS"));
        return;
    }
    QTimer::singleShot(int(std::min<uint64_t>(player_->result().simulatedMs - before, 24ull * 3600 * 1000)), this,
                       &ReplayWindow::playNext);
}
