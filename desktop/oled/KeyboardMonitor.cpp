#include "desktop/oled/KeyboardMonitor.h"

#include "desktop/kit/Language.h"
#include "simulator/Names.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>

#include <algorithm>
#include <iterator>

namespace {

using names::Key;

// What each device key does, as the shortcut help says it; keys that mean the same share a line.
struct KeyMeaning {
    Key key;
    const char* meaning;
};

constexpr KeyMeaning meanings[] = {
    {Key::Up, "Joystick"},
    {Key::Down, "Joystick"},
    {Key::Left, "Joystick"},
    {Key::Right, "Joystick"},
    {Key::Enter, "ENTER (Druck auf den Joystick)"},
    {Key::Menu, "MENU: 1\u00d7 Zur\u00fcck, 2\u00d7 Sound, 3\u00d7 Tastensperre"},
};

constexpr uint8_t enterKey = names::code(Key::Enter);
constexpr uint8_t backKey = names::code(Key::Menu);

// The computer key a row of the key table names by its web name ("ArrowUp", "Enter", "Escape").
int computerKey(const names::KeyEntry& entry) {
    QString name = QString::fromLatin1(entry.keyboard);
    if (name.startsWith(QLatin1String("Arrow"))) name.remove(0, 5);
    return QKeySequence::fromString(name, QKeySequence::PortableText)[0].key();
}

}  // namespace

uint8_t deviceKeyFor(int qtKey) {
    if (qtKey == Qt::Key_Return) qtKey = Qt::Key_Enter;  // the main keyboard's Enter and the keypad's are one
    for (const names::KeyEntry& entry : names::keyTable) {
        if (computerKey(entry) == qtKey) return entry.code;
    }
    return 0;
}

QStringList deviceKeyHelp() {
    QStringList meaningsInOrder;
    QList<QStringList> keys;
    for (const names::KeyEntry& entry : names::keyTable) {
        const auto row = std::find_if(std::begin(meanings), std::end(meanings),
                                      [&](const KeyMeaning& m) { return m.key == entry.key; });
        const QString meaning = labTr(row->meaning);
        qsizetype line = meaningsInOrder.indexOf(meaning);
        if (line < 0) {
            line = meaningsInOrder.size();
            meaningsInOrder << meaning;
            keys << QStringList();
        }
        keys[line] << QKeySequence(computerKey(entry)).toString(QKeySequence::NativeText);
    }
    QStringList lines;
    for (qsizetype i = 0; i < meaningsInOrder.size(); ++i)
        lines << keys[i].join(QLatin1Char(' ')) + QStringLiteral(": ") + meaningsInOrder[i];
    return lines;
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
