#pragma once

#include <QString>

#include <optional>

// The 0.96-inch module's active area; 128 pixels across 21.7 mm.
constexpr double activeWidthMm = 21.7;
constexpr double activeHeightMm = 10.9;

// View units per device pixel that show the panel at its real size on a screen of dotsPerInch
// (physical dots per inch in view units), or nothing when that figure is not believable.
std::optional<double> physicalScale(double dotsPerInch);

// Label under the OLED at the real size, with the factor and the screen's figure.
QString physicalFitText(double scale, double dotsPerInch);

// Label under the OLED when the real size was asked for but the screen gave no usable figure.
QString physicalFallbackText(int factor);
