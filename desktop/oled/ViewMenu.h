#pragma once

#include "desktop/kit/Preferences.h"
#include "desktop/kit/WindowCommands.h"

#include <QObject>

#include <functional>

#include "desktop/oled/PanelLook.h"

class QAction;
class QMenu;
class QMenuBar;

// The "Ansicht" menu: page bands, changed-page marks, panel colours, glow and the real size. Each
// toggle changes only the OLED view, has a shortcut, and is kept in the preferences unless remember
// is off (the hidden layout export neither reads nor writes them).
class ViewMenu : public QObject {
    Q_OBJECT
public:
    // The menu of the window of this kind, whose views take the aids through show (at once and on
    // every change); the mesh window has no real size and no changed-page marks.
    ViewMenu(QMenuBar& bar, bool remember, WindowKind window, std::function<void(const PanelAids&)> show);

signals:
    // The view changed in a way the label under it reports.
    void viewChanged();

private:
    QAction* toggle(WindowCommand command, const char* key);
    void apply();

    std::function<void(const PanelAids&)> applyTo_;
    WindowKind window_;
    Preferences preferences_;
    bool remember_;
    QMenu* menu_ = nullptr;
    QAction* bands_ = nullptr;
    QAction* marks_ = nullptr;
    QAction* glow_ = nullptr;
    QAction* physical_ = nullptr;
    QList<QAction*> colours_;
};
