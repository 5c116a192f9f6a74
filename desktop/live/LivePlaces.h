#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where a build-tree program comes from: the source tree it was built from and its build folder.
struct LivePlaces {
    QString sourceFolder;
    QString buildFolder;
    QString program;  // the program the build writes, which a new build replaces
};

// The places of the program at programPath, or nothing when it is not a program of the build
// folder it was built in (an installed or copied program); problem then says why.
std::optional<LivePlaces> livePlacesOf(const QString& programPath, QString* problem);

// Every file the program is built from under sourceFolder: the layers' sources and headers, the
// font art and the build files; not build folders, .git or editor swap and backup files.
QStringList programSources(const QString& sourceFolder);

// The command that builds only the program: ninja in a Ninja build folder, else cmake --build.
QStringList programBuildCommand(const LivePlaces& places);
