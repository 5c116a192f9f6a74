#include "desktop/oled/PanelLook.h"

#include "desktop/oled/PanelGeometry.h"
#include "desktop/oled/PanelPixels.h"

#include <QPainter>

namespace {

constexpr int glowStrength = 110;  // alpha of a dark pixel surrounded by lit ones

} // namespace

QRgb litColour(PanelColour colour, int row) {
    switch (colour) {
    case PanelColour::Blue:
        return blueLit;
    case PanelColour::YellowBlue:
        return row < yellowRows ? yellowLit : blueLit;
    case PanelColour::White:
        break;
    }
    return whiteLit;
}

QImage panelImage(const uint8_t* frame, PanelColour colour) {
    QImage image(panel::width, panel::height, QImage::Format_RGB32);
    for (int y = 0; y < panel::height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const QRgb on = litColour(colour, y);
        for (int x = 0; x < panel::width; ++x) line[x] = panel::lit(frame, x, y) ? on : qRgb(0, 0, 0);
    }
    return image;
}

void drawGlow(QPainter& painter, const uint8_t* frame, PanelColour colour, const PanelGeometry& geometry) {
    // Each pixel glows with the share of its eight neighbours that are lit; the smooth enlargement
    // spreads that over the neighbouring squares.
    QImage halo(panel::width, panel::height, QImage::Format_ARGB32);
    for (int y = 0; y < panel::height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(halo.scanLine(y));
        const QRgb on = litColour(colour, y);
        for (int x = 0; x < panel::width; ++x) {
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && panel::lit(frame, x + dx, y + dy);
            line[x] = qRgba(qRed(on), qGreen(on), qBlue(on), glowStrength * neighbours / 8);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setCompositionMode(QPainter::CompositionMode_Lighten);
    painter.drawImage(geometry.panel(), halo);
    painter.restore();
}
