#include "desktop/live/LivePlaces.h"

#include "desktop/live/BuildFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The folders the program's targets are built from, each a layer.
constexpr const char* programFolders[] = {"app",    "device", "simulator", "mesh",   "scenario",
                                          "image",  "runner", "selftest",  "desktop"};

bool editorLeftover(const QString& name) {
    return name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('~')) || name.startsWith(QLatin1Char('#')) ||
           name.endsWith(QStringLiteral(".swp")) || name.endsWith(QStringLiteral(".swx")) ||
           name.endsWith(QStringLiteral(".orig")) || name.endsWith(QStringLiteral(".rej")) ||
           name == QStringLiteral("4913");  // vim's probe whether the folder is writable
}

} // namespace

std::optional<LivePlaces> livePlacesOf(const QString& programPath, QString* problem) {
    const QString buildFolder = QFileInfo(QString::fromUtf8(builtInFolder())).canonicalFilePath();
    const QString running = QFileInfo(programPath).canonicalFilePath();
    if (buildFolder.isEmpty() || !running.startsWith(buildFolder + QLatin1Char('/'))) {
        *problem = QStringLiteral("--watch needs the program in the build folder it was built in (%1); this one (%2) "
                                  "is an installed or copied program: use scripts/run --watch in the source tree")
                       .arg(QString::fromUtf8(builtInFolder()), programPath);
        return std::nullopt;
    }
    if (!QFileInfo::exists(QDir(QString::fromUtf8(builtFromFolder())).filePath(QStringLiteral("CMakeLists.txt")))) {
        *problem = QStringLiteral("--watch needs the source tree the program was built from, which is gone: %1")
                       .arg(QString::fromUtf8(builtFromFolder()));
        return std::nullopt;
    }
    return LivePlaces{QString::fromUtf8(builtFromFolder()), buildFolder, QDir(buildFolder).filePath(QStringLiteral("varnel-simulator"))};
}

QStringList programSources(const QString& sourceFolder) {
    QStringList files{QDir(sourceFolder).filePath(QStringLiteral("CMakeLists.txt"))};
    for (const char* folder : programFolders) {
        QDirIterator it(QDir(sourceFolder).filePath(QString::fromLatin1(folder)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!editorLeftover(it.fileName())) files << path;
        }
    }
    files.sort();
    return files;
}

QStringList programBuildCommand(const LivePlaces& places) {
    const QString target = QStringLiteral("varnel-simulator");
    if (!QFileInfo::exists(QDir(places.buildFolder).filePath(QStringLiteral("build.ninja"))))
        return {QStringLiteral("cmake"), QStringLiteral("--build"), places.buildFolder, QStringLiteral("--target"), target};
    // Ninja itself re-runs CMake when a CMake file changed, so cmake --build would only add a process
    // around it. The edited source is never in the compiler cache: its depend mode takes the
    // compiler's own dependency list instead of running the preprocessor once more (a tenth of
    // the compile).
    return {QStringLiteral("env"), QStringLiteral("CCACHE_DEPEND=1"), QStringLiteral("ninja"), QStringLiteral("-C"),
            places.buildFolder, target};
}
