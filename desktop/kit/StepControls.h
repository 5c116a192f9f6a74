#pragma once

#include <QObject>

#include "desktop/kit/WindowCommands.h"

#include <cstdint>
#include <functional>

class LabButton;
class QAction;
class QMenuBar;

// Simulated time in single steps while paused, where people debug: "+1 ms" (one tick of the
// device clock) and "+100 ms", as buttons that show only while paused and as commands in the
// "Zeit" menu, beside the pause itself.
class StepControls : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t tickMs = 1;
    static constexpr uint32_t longStepMs = 100;

    // step advances the simulator by the given milliseconds and refreshes the window.
    StepControls(LabButton& pause, std::function<void(uint32_t)> step, QObject* parent);

    LabButton* tickButton() const { return tick_; }
    LabButton* longStepButton() const { return longStep_; }
    void installMenu(QMenuBar& bar, WindowKind window);

private:
    void pauseChanged(bool paused);

    LabButton& pause_;
    std::function<void(uint32_t)> step_;
    LabButton* tick_;
    LabButton* longStep_;
    QAction* tickAction_ = nullptr;
    QAction* longStepAction_ = nullptr;
};
