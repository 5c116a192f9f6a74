#include "desktop/mesh/MapScale.h"

#include <cmath>

namespace map_scale {

double roundLength(double atMost) {
    if (!(atMost > 1)) return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(atMost)));
    // The decade from a logarithm can be a hair off: 1000 must come out as 1 × 10³, not 5 × 10².
    for (double step : {10.0, 5.0, 2.0, 1.0}) {
        if (step * decade <= atMost * (1 + 1e-12)) return step * decade;
    }
    return decade / 2;
}

// Whole numbers only, so that the process's locale (which the toolkit sets) cannot change the text.
std::string lengthText(double metres) {
    const long long rounded = std::llround(metres);
    if (rounded < 1000) return std::to_string(rounded) + " m";
    const long long tenths = std::llround(metres / 100);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
    return text + " km";
}

}  // namespace map_scale
