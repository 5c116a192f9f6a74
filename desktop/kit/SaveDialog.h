#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A save dialog as a sheet on window, proposing name; save runs with the chosen path, never on cancel.
// A name typed without a suffix gets the proposed name's ("frame" → "frame.png"), before the check
// that follows: a path that exists is replaced only after a second sheet asks "Ersetzen?" and the
// person agrees.
// cancelled (when given) runs when the person closes the dialog without a path.
void openSaveDialog(QWidget* window, const QString& name, std::function<void(const QString&)> save,
                    std::function<void()> cancelled = {});

// The same for a save that also writes files beside the chosen path (besides names them from it):
// the sheet before replacing names every one of them that exists.
void openSaveDialogWritingBeside(QWidget* window, const QString& name,
                                 std::function<QStringList(const QString&)> besides,
                                 std::function<void(const QString&)> save);

// Why path cannot hold a file of this format ("PNG gehört in eine Datei auf .png"); empty when its
// suffix is the format's (in any letter case).
QString suffixProblem(const QString& path, const QString& format, const QString& suffix);

// A sheet on window asking whether a recording that was not saved is thrown away: discard runs on
// "Verwerfen"; any other answer keeps it, and keep runs.
void confirmDiscarding(QWidget* window, const QString& autosave, std::function<void()> discard,
                       std::function<void()> keep);

// An open dialog for a mesh file (*.yaml) as a sheet on window; open runs with the chosen path.
void openMeshDialog(QWidget* window, std::function<void(const QString&)> open);
