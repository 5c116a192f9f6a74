#include "desktop/kit/ShortcutHelp.h"

#include "desktop/kit/Language.h"
#include "desktop/kit/WindowCommands.h"

#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

// A command inside a submenu is named with the submenu's title, so that "XBM" says what it does.
void listShortcuts(const QMenu& menu, const QString& path, QStringList& lines) {
    for (const QAction* action : menu.actions()) {
        if (action->menu()) listShortcuts(*action->menu(), path + action->text() + QStringLiteral(" → "), lines);
        if (action->shortcut().isEmpty()) continue;
        lines << QStringLiteral("%1: %2%3").arg(action->shortcut().toString(QKeySequence::NativeText), path, action->text());
    }
}

} // namespace

QString shortcutHelpText(const QMenuBar& bar, const QStringList& deviceKeys) {
    QStringList lines = deviceKeys;
    for (const QAction* top : bar.actions()) {
        if (top->menu()) listShortcuts(*top->menu(), QString(), lines);
    }
    return lines.join(QLatin1Char('\n'));
}

void addHelpMenu(QMenuBar& bar, QWidget* window, const QStringList& deviceKeys, WindowKind kind) {
    QMenu* menu = bar.addMenu(labTr("Hilfe"));
    QAction* keys = addCommand(*menu, WindowCommand::KeyHelp, kind);
    QObject::connect(keys, &QAction::triggered, window, [&bar, window, deviceKeys] {
        auto* box = new QMessageBox(QMessageBox::NoIcon, commandTitle(WindowCommand::KeyHelp, singleWindow),
                                    shortcutHelpText(bar, deviceKeys), QMessageBox::NoButton, window);
        box->addButton(commandTitle(WindowCommand::Close, singleWindow), QMessageBox::AcceptRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    });
}
