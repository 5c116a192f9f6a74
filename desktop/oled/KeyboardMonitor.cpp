#include "desktop/oled/KeyboardMonitor.h"

#include "simulator/Names.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>

namespace {

struct KeyMapping {
    int qtKey;
    uint8_t deviceKey;
};

using names::Key;

constexpr KeyMapping keyMap[] = {
    {Qt::Key_Return, names::code(Key::Enter)}, {Qt::Key_Enter, names::code(Key::Enter)},
    {Qt::Key_Escape, names::code(Key::Menu)},  {Qt::Key_Left, names::code(Key::Left)},
    {Qt::Key_Right, names::code(Key::Right)},  {Qt::Key_Down, names::code(Key::Down)},
    {Qt::Key_Up, names::code(Key::Up)},
};

constexpr uint8_t enterKey = names::code(Key::Enter);
constexpr uint8_t backKey = names::code(Key::Menu);

} // namespace

uint8_t deviceKeyFor(int qtKey) {
    for (const KeyMapping& mapping : keyMap) {
        if (mapping.qtKey == qtKey) return mapping.deviceKey;
    }
    return 0;
}

KeyboardMonitor::KeyboardMonitor(QWidget& window, QObject* parent) : QObject(parent), window_(&window) {}

bool KeyboardMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !window_) return false;
    // Act once, where the event first reaches a widget of the main window: the focused one, or
    // the window itself when nothing has the focus. Copies passed on to parents are left alone.
    QWidget* window = window_;
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    if (watched != first || first->window() != window) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if ((key->modifiers() & Qt::ControlModifier) || qobject_cast<QLineEdit*>(first)) return false;
    const uint8_t code = deviceKeyFor(key->key());
    if (code == 0) return false;
    // Enter and back act once per press; held arrows repeat the move.
    if (key->isAutoRepeat() && (code == enterKey || code == backKey)) return false;
    emit devicePressed(code);
    return true;
}
