#include "desktop/mesh/RadioLogSave.h"

#include "image/AtomicFile.h"
#include "mesh/RadioLogText.h"
#include "runner/RadioLogFile.h"
#include "scenario/play/MeshPlay.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

QString timelinePathBeside(const QString& radioLogPath) {
    const QFileInfo log(radioLogPath);
    return log.dir().filePath(log.completeBaseName() + QStringLiteral(".svg"));
}

QString saveRadioLog(const scenario::MeshPlay& play, const QString& radioLogPath) {
    const mesh::RadioLog& log = play.mesh().log();
    const std::vector<std::string> names = play.names();
    const std::string written = runner::writeRadioLog(radioLogPath.toStdString(), log, names);
    if (!written.empty()) return QString::fromStdString(written);
    const std::string svg = mesh::radioTimelineSvg(log, names, play.mesh().nowMs()) + "\n";
    const QString svgPath = timelinePathBeside(radioLogPath);
    std::string failure;
    if (writeFileAtomically(
            svgPath.toStdString(), [&](FILE* out) { return std::fwrite(svg.data(), 1, svg.size(), out) == svg.size(); },
            &failure)) {
        return {};
    }
    return QStringLiteral("cannot write %1: %2").arg(svgPath, QString::fromStdString(failure));
}
