#include "desktop/kit/ShortcutHelp.h"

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

// A command inside a submenu is named with the submenu's title, so that "XBM" says what it does.
void listShortcuts(const QMenu& menu, const QString& path, QStringList& lines) {
    for (const QAction* action : menu.actions()) {
        if (action->menu()) listShortcuts(*action->menu(), path + action->text() + QStringLiteral(" → "), lines);
        if (action->shortcut().isEmpty()) continue;
        lines << QStringLiteral("%1: %2%3").arg(action->shortcut().toString(QKeySequence::NativeText), path, action->text());
    }
}

} // namespace

QString shortcutHelpText(const QMenuBar& bar) {
    QStringList lines;
    for (const DeviceKey& key : deviceKeys)
        lines << QStringLiteral("%1: %2").arg(QString::fromUtf8(key.key), QString::fromUtf8(key.meaning));
    for (const QAction* top : bar.actions()) {
        if (top->menu()) listShortcuts(*top->menu(), QString(), lines);
    }
    return lines.join(QLatin1Char('\n'));
}

void addHelpMenu(QMenuBar& bar, QWidget* window) {
    QMenu* menu = bar.addMenu(QStringLiteral("Hilfe"));
    QAction* keys = menu->addAction(QStringLiteral("Tastenk\u00fcrzel"));
    keys->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(keys, &QAction::triggered, window, [&bar, window] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Tastenk\u00fcrzel"), shortcutHelpText(bar),
                                    QMessageBox::NoButton, window);
        box->addButton(QStringLiteral("Schlie\u00dfen"), QMessageBox::AcceptRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    });
}
