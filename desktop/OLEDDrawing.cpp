#include "desktop/OLEDDrawing.h"

#include <QImage>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

constexpr int panelWidth = 128;
constexpr int panelHeight = 64;
constexpr int automaticCap = 12;

constexpr QRgb surroundColour = qRgb(17, 17, 17);  // grey 0.065
constexpr QRgb gridColour = qRgb(51, 51, 51);      // grey 0.2

QImage frameImage(const uint8_t* frame) {
    QImage image(panelWidth, panelHeight, QImage::Format_RGB32);
    for (int y = 0; y < panelHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < panelWidth; ++x) {
            const bool lit = frame[(y / 8) * panelWidth + x] & (1u << (y % 8));
            line[x] = lit ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return image;
}

} // namespace

int effectiveZoom(double width, double height, int requestedZoom, int margin) {
    const int w = int(width);
    const int h = int(height);
    const int fitX = std::max(w - 2 * margin, 0) / panelWidth;
    const int fitY = std::max(h - 2 * margin, 0) / panelHeight;
    const int fit = std::max(std::min(fitX, fitY), 1);
    return requestedZoom < 1 ? std::min(fit, automaticCap) : std::min(fit, requestedZoom);
}

void drawOLED(QPainter& painter, const uint8_t* frame, const QRectF& target, int requestedZoom, bool grid,
              int margin) {
    painter.fillRect(target, QColor(surroundColour));
    const int w = int(target.width());
    const int h = int(target.height());
    const int z = effectiveZoom(target.width(), target.height(), requestedZoom, margin);
    const double x0 = target.x() + (w - panelWidth * z) / 2;
    const double y0 = target.y() + (h - panelHeight * z) / 2;

    // One nearest-neighbour blit paints the panel and every lit square at once.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(x0, y0, panelWidth * z, panelHeight * z), frameImage(frame));
    painter.restore();

    if (!grid || z <= 2) return;
    std::vector<QLineF> lines;
    lines.reserve((panelWidth + 1) + (panelHeight + 1));
    for (int k = 0; k <= panelWidth; ++k) lines.emplace_back(x0 + k * z, y0, x0 + k * z, y0 + panelHeight * z);
    for (int k = 0; k <= panelHeight; ++k) lines.emplace_back(x0, y0 + k * z, x0 + panelWidth * z, y0 + k * z);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(gridColour), 0));  // a hairline stands in for the 0.5-wide line
    painter.drawLines(lines.data(), int(lines.size()));
    painter.restore();
}

QString oledFitText(int factor) {
    return QStringLiteral("128 \u00d7 64 \u00b7 1 Bit \u00b7 1024 Byte \u00b7 effektiv %1\u00d7 \u00b7 vollst\u00e4ndig zentriert")
        .arg(factor);
}
