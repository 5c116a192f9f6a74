#include "desktop/kit/StepControls.h"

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
    tick_->setToolTip(QStringLiteral("Pausiert: Ger\u00e4tezeit einen Tick (1 ms) weiter (F6)"));
    longStep_->setToolTip(QStringLiteral("Pausiert: Ger\u00e4tezeit 100 ms weiter (F7)"));
    connect(tick_, &QAbstractButton::clicked, this, [this] { step_(tickMs); });
    connect(longStep_, &QAbstractButton::clicked, this, [this] { step_(longStepMs); });
    connect(&pause, &QAbstractButton::toggled, this, &StepControls::pauseChanged);
    pauseChanged(pause.isChecked());
}

void StepControls::installMenu(QMenuBar& bar) {
    QMenu* menu = bar.addMenu(QStringLiteral("Zeit"));
    tickAction_ = menu->addAction(QStringLiteral("Pausiert: +1 ms (ein Tick)"), this, [this] { step_(tickMs); });
    tickAction_->setShortcut(QKeySequence(Qt::Key_F6));
    longStepAction_ = menu->addAction(QStringLiteral("Pausiert: +100 ms"), this, [this] { step_(longStepMs); });
    longStepAction_->setShortcut(QKeySequence(Qt::Key_F7));
    pauseChanged(pause_.isChecked());
}

void StepControls::pauseChanged(bool paused) {
    tick_->setVisible(paused);
    longStep_->setVisible(paused);
    for (QAction* action : {tickAction_, longStepAction_}) {
        if (action) action->setEnabled(paused);
    }
}
