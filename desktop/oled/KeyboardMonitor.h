#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>

class QWidget;

// Device key code for a desktop key (Return, keypad Enter, Escape, the four arrows), 0 for others:
// the computer keys are the key table's (simulator/Names.h), which the page reads too.
uint8_t deviceKeyFor(int qtKey);
// The device keys' lines of the shortcut help ("Escape: MENU: …").
QStringList deviceKeyHelp();

// Application-wide filter that sees the main window's key presses before the focused control:
// arrows, Return and Escape become device keys. Chords with Ctrl (RESET, quit) are left to the
// menu's shortcuts, so each command has one path.
class KeyboardMonitor : public QObject {
    Q_OBJECT
public:
    KeyboardMonitor(QWidget& window, QObject* parent);

signals:
    void devicePressed(uint8_t code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};
