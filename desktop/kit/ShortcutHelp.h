#pragma once

#include <QString>

class QMenuBar;
class QWidget;

// Every key the window answers to: the device keys, then each menu command that has a shortcut,
// one "key: what it does" line each, in menu order; a submenu's commands carry its title before "→".
QString shortcutHelpText(const QMenuBar& bar);

// Adds the "Hilfe" menu whose "Tastenkürzel" item (F1) shows that list on window.
void addHelpMenu(QMenuBar& bar, QWidget* window);
