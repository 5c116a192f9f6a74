#include "simulator/DisplayZoom.h"

#include <algorithm>

namespace display_zoom {

namespace {

constexpr int displayWidth = 128;
constexpr int displayHeight = 64;
constexpr int automaticCap = 12;

}  // namespace

int effectiveZoom(double width, double height, int requestedZoom, int margin) {
    const int w = int(width);
    const int h = int(height);
    const int fitX = std::max(w - 2 * margin, 0) / displayWidth;
    const int fitY = std::max(h - 2 * margin, 0) / displayHeight;
    const int fit = std::max(std::min(fitX, fitY), 1);
    return requestedZoom < 1 ? std::min(fit, automaticCap) : std::min(fit, requestedZoom);
}

}  // namespace display_zoom
