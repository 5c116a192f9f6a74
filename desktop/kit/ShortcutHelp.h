#pragma once

#include <QString>
#include <QStringList>

#include "desktop/kit/WindowCommands.h"

class QMenuBar;
class QWidget;

// Every key the window answers to: the device keys' lines, then each menu command that has a
// shortcut, one "key: what it does" line each, in menu order; a submenu's commands carry its title
// before "→".
QString shortcutHelpText(const QMenuBar& bar, const QStringList& deviceKeys);

// Adds the "Hilfe" menu whose "Tastenkürzel" command shows that list on window.
void addHelpMenu(QMenuBar& bar, QWidget* window, const QStringList& deviceKeys, WindowKind kind);
