#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

class SimApp;

// Device key code for a desktop key (Return, keypad Enter, Escape, the four arrows), 0 for others.
uint8_t deviceKeyFor(int qtKey);

// Application-wide filter that sees the main window's key presses before the focused control:
// arrows, Return and Escape become device keys, Ctrl+R is the RESET key (once per press).
class KeyboardMonitor : public QObject {
    Q_OBJECT
public:
    explicit KeyboardMonitor(SimApp& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<SimApp> app_;
};
