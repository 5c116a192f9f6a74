#include "desktop/kit/StepControls.h"

#include "desktop/kit/Language.h"
#include "desktop/kit/LabButton.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

StepControls::StepControls(LabButton& pause, std::function<void(uint32_t)> step, QObject* parent)
    : QObject(parent),
      pause_(pause),
      step_(std::move(step)),
      tick_(new LabButton(QStringLiteral("+1 ms"))),
      longStep_(new LabButton(QStringLiteral("+100 ms"))) {
    tick_->setToolTip(labTr("Pausiert: Ger\u00e4tezeit einen Tick (1 ms) weiter (%1)").arg(shortcutText(WindowCommand::Tick)));
    longStep_->setToolTip(labTr("Pausiert: Ger\u00e4tezeit 100 ms weiter (%1)").arg(shortcutText(WindowCommand::LongStep)));
    pause.setToolTip(labTr("Simulierte Zeit anhalten (%1)").arg(shortcutText(WindowCommand::Pause)));
    connect(tick_, &QAbstractButton::clicked, this, [this] { step_(tickMs); });
    connect(longStep_, &QAbstractButton::clicked, this, [this] { step_(longStepMs); });
    connect(&pause, &QAbstractButton::toggled, this, &StepControls::pauseChanged);
    pauseChanged(pause.isChecked());
}

void StepControls::installMenu(QMenuBar& bar, WindowKind window) {
    QMenu* menu = bar.addMenu(labTr("Zeit"));
    QAction* pause = addCommand(*menu, WindowCommand::Pause, window);
    pause->setCheckable(true);
    pause->setChecked(pause_.isChecked());
    // A click, so that the window hears it as it hears the button's.
    connect(pause, &QAction::triggered, &pause_, [this] { pause_.click(); });
    connect(&pause_, &QAbstractButton::toggled, pause, &QAction::setChecked);
    tickAction_ = addCommand(*menu, WindowCommand::Tick, window);
    connect(tickAction_, &QAction::triggered, this, [this] { step_(tickMs); });
    longStepAction_ = addCommand(*menu, WindowCommand::LongStep, window);
    connect(longStepAction_, &QAction::triggered, this, [this] { step_(longStepMs); });
    for (QAction* step : {tickAction_, longStepAction_}) step->setAutoRepeat(true);  // held, time steps on
    pauseChanged(pause_.isChecked());
}

void StepControls::pauseChanged(bool paused) {
    tick_->setVisible(paused);
    longStep_->setVisible(paused);
    for (QAction* action : {tickAction_, longStepAction_}) {
        if (action) action->setEnabled(paused);
    }
}
