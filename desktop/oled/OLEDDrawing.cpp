#include "desktop/oled/OLEDDrawing.h"

#include "desktop/kit/Language.h"
#include "desktop/oled/PanelLook.h"
#include "desktop/oled/PanelPixels.h"

#include <QLineF>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

constexpr QRgb surroundColour = qRgb(17, 17, 17);  // grey 0.065
constexpr QRgb gridColour = qRgb(51, 51, 51);      // grey 0.2

} // namespace

void drawOLED(QPainter& painter, const uint8_t* frame, const QRectF& target, int requestedZoom, bool grid,
              int margin) {
    drawPanel(painter, panelImage(frame, PanelColour::White), target, zoomedPanel(target, requestedZoom, margin), grid);
}

void drawPanel(QPainter& painter, const QImage& pixels, const QRectF& target, const PanelGeometry& geometry, bool grid) {
    painter.fillRect(target, QColor(surroundColour));
    const double z = geometry.scale;
    const double x0 = geometry.origin.x();
    const double y0 = geometry.origin.y();

    // One blit paints the panel and every lit square at once: nearest neighbour at whole factors,
    // smoothed at the fractional ones of the physical size.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, z != std::floor(z));
    painter.drawImage(geometry.panel(), pixels);
    painter.restore();

    if (!grid || z <= 2) return;
    std::vector<QLineF> lines;
    lines.reserve((panel::width + 1) + (panel::height + 1));
    for (int k = 0; k <= panel::width; ++k) lines.emplace_back(x0 + k * z, y0, x0 + k * z, y0 + panel::height * z);
    for (int k = 0; k <= panel::height; ++k) lines.emplace_back(x0, y0 + k * z, x0 + panel::width * z, y0 + k * z);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(gridColour), 0));  // a hairline stands in for the 0.5-wide line
    painter.drawLines(lines.data(), int(lines.size()));
    painter.restore();
}

QString oledFitText(int factor) {
    return labTr("128 \u00d7 64 \u00b7 1 Bit \u00b7 1024 Byte \u00b7 effektiv %1\u00d7 \u00b7 vollst\u00e4ndig zentriert")
        .arg(factor);
}
