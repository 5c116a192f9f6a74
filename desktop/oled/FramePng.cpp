#include "desktop/oled/FramePng.h"

#include "desktop/kit/Language.h"
#include "desktop/kit/SaveDialog.h"
#include "image/Png.h"

#include <string>

SaveNews saveFramePng(const uint8_t* frame, const QString& path) {
    std::string reason;
    if (const QString problem = suffixProblem(path, QStringLiteral("PNG"), QStringLiteral("png")); !problem.isEmpty())
        reason = problem.toStdString();
    else if (writePng(frame, path.toStdString(), 1, &reason))
        return {labTr("SIMULATION: PNG gespeichert: %1").arg(path), false};
    return {labTr("SIMULATION: PNG nicht gespeichert: %1 (%2)").arg(path, QString::fromStdString(reason)), true};
}
