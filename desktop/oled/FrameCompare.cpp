#include "desktop/oled/FrameCompare.h"

#include "desktop/kit/Language.h"

#include "desktop/oled/PanelGeometry.h"
#include "desktop/oled/PanelPixels.h"
#include "frame/Frame.h"

#include <QImage>
#include <QPainter>

void drawDifference(QPainter& painter, const PanelGeometry& geometry, const uint8_t* kept, const uint8_t* now) {
    QImage tint(panel::width, panel::height, QImage::Format_ARGB32);
    for (int y = 0; y < panel::height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(tint.scanLine(y));
        for (int x = 0; x < panel::width; ++x) {
            const bool before = panel::lit(kept, x, y);
            const bool after = panel::lit(now, x, y);
            line[x] = before == after ? qRgba(0, 0, 0, 0) : after ? appearedColour : disappearedColour;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(geometry.panel(), tint);
    painter.restore();
}

QString differenceText(const frame::Difference& difference) {
    return labTr("Vergleich: %1 Pixel anders (%2 neu an, %3 neu aus)")
        .arg(difference.pixels())
        .arg(difference.appeared)
        .arg(difference.disappeared);
}
