#include "desktop/ShortcutHelp.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

struct DeviceKey {
    const char* key;
    const char* meaning;
};

constexpr DeviceKey deviceKeys[] = {
    {"\u2190 \u2191 \u2192 \u2193", "Joystick"},
    {"Return", "ENTER (Druck auf den Joystick)"},
    {"Escape", "MENU: 1\u00d7 Zur\u00fcck, 2\u00d7 Sound, 3\u00d7 Tastensperre"},
};

void listShortcuts(const QMenu& menu, QStringList& lines) {
    for (const QAction* action : menu.actions()) {
        if (action->menu()) listShortcuts(*action->menu(), lines);
        if (action->shortcut().isEmpty()) continue;
        lines << QStringLiteral("%1: %2").arg(action->shortcut().toString(QKeySequence::NativeText), action->text());
    }
}

} // namespace

QString shortcutHelpText(const QMenuBar& bar) {
    QStringList lines;
    for (const DeviceKey& key : deviceKeys)
        lines << QStringLiteral("%1: %2").arg(QString::fromUtf8(key.key), QString::fromUtf8(key.meaning));
    for (const QAction* top : bar.actions()) {
        if (top->menu()) listShortcuts(*top->menu(), lines);
    }
    return lines.join(QLatin1Char('\n'));
}

void addHelpMenu(QMenuBar& bar, QWidget* window) {
    QMenu* menu = bar.addMenu(QStringLiteral("Hilfe"));
    QAction* keys = menu->addAction(QStringLiteral("Tastenk\u00fcrzel"));
    keys->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(keys, &QAction::triggered, window, [&bar, window] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tastenk\u00fcrzel"), shortcutHelpText(bar),
                                    QMessageBox::Close, window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    });
}
