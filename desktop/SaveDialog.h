#pragma once

#include <QString>

#include <functional>

class QWidget;

// A save dialog as a sheet on window, proposing name; save runs with the chosen path, never on cancel.
// A path that exists is replaced only after a second sheet asks "Ersetzen?" and the person agrees.
void openSaveDialog(QWidget* window, const QString& name, std::function<void(const QString&)> save);

// An open dialog for a mesh file (*.yaml) as a sheet on window; open runs with the chosen path.
void openMeshDialog(QWidget* window, std::function<void(const QString&)> open);
