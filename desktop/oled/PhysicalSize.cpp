#include "desktop/oled/PhysicalSize.h"

#include "desktop/kit/Language.h"

#include "desktop/oled/PanelPixels.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr double millimetresPerInch = 25.4;
// Screens report 0, 1 or made-up figures when they do not know their size; real ones lie in between.
constexpr double lowestDpi = 50;
constexpr double highestDpi = 1200;

QString decimal(double value, int digits) { return QLocale(QLocale::German).toString(value, 'f', digits); }

} // namespace

std::optional<double> physicalScale(double dotsPerInch) {
    if (!std::isfinite(dotsPerInch) || dotsPerInch < lowestDpi || dotsPerInch > highestDpi) return std::nullopt;
    return dotsPerInch / millimetresPerInch * activeWidthMm / panel::width;
}

QString physicalFitText(double scale, double dotsPerInch) {
    return labTr("1:1 physisch \u00b7 %1 \u00d7 %2 mm \u00b7 Faktor %3 \u00b7 %4 dpi")
        .arg(decimal(activeWidthMm, 1), decimal(activeHeightMm, 1), decimal(scale, 2))
        .arg(std::lround(dotsPerInch));
}

QString physicalFallbackText(int factor) {
    return labTr("1:1 physisch nicht m\u00f6glich: der Bildschirm meldet keine brauchbare DPI \u00b7 effektiv %1\u00d7")
        .arg(factor);
}
