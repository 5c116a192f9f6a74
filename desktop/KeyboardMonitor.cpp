#include "desktop/KeyboardMonitor.h"

#include "simulator/Names.h"

#include <QAction>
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

bool isResetChord(const QKeyEvent& key) {
    return (key.modifiers() & Qt::ControlModifier) && key.key() == Qt::Key_R;
}

} // namespace

uint8_t deviceKeyFor(int qtKey) {
    for (const KeyMapping& mapping : keyMap) {
        if (mapping.qtKey == qtKey) return mapping.deviceKey;
    }
    return 0;
}

KeyboardMonitor::KeyboardMonitor(QWidget& window, QAction& reset, QObject* parent)
    : QObject(parent), window_(&window), reset_(&reset) {}

bool KeyboardMonitor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    if (!window_ || !reset_) return false;
    // Act once, where the event first reaches a widget of the main window: the focused one, or
    // the window itself when nothing has the focus. Copies passed on to parents are left alone.
    QWidget* window = window_;
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    if (watched != first || first->window() != window) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    if (key->modifiers() & Qt::ControlModifier) {
        if (!isResetChord(*key)) return false;  // Ctrl+Q and the rest reach the menu
        if (type == QEvent::ShortcutOverride) {
            // Claim the chord so the menu's shortcut does not fire a second reset.
            event->accept();
            return true;
        }
        if (!key->isAutoRepeat()) reset_->trigger();
        return true;
    }
    if (type != QEvent::KeyPress) return false;
    if (qobject_cast<QLineEdit*>(first)) return false;
    const uint8_t code = deviceKeyFor(key->key());
    if (code == 0) return false;
    // Enter and back act once per press; held arrows repeat the move.
    if (key->isAutoRepeat() && (code == enterKey || code == backKey)) return false;
    emit devicePressed(code);
    return true;
}
