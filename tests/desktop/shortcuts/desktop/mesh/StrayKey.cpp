// A fixture for check_shortcuts.py: a window part that writes its own key.
void install(QAction* record) { record->setShortcut(QKeySequence(Qt::Key_F9)); }
