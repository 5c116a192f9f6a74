#include "desktop/oled/PanelGeometry.h"

#include "desktop/oled/PanelPixels.h"

#include <algorithm>
#include <cmath>

QRectF PanelGeometry::panel() const { return {origin, QSizeF(panel::width * scale, panel::height * scale)}; }

QRectF PanelGeometry::pixel(QPoint devicePixel) const {
    return {origin.x() + devicePixel.x() * scale, origin.y() + devicePixel.y() * scale, scale, scale};
}

std::optional<QPoint> PanelGeometry::pixelAt(QPointF point) const {
    const int x = int(std::floor((point.x() - origin.x()) / scale));
    const int y = int(std::floor((point.y() - origin.y()) / scale));
    if (x < 0 || x >= panel::width || y < 0 || y >= panel::height) return std::nullopt;
    return QPoint(x, y);
}

PanelGeometry zoomedPanel(const QRectF& target, int requestedZoom, int margin) {
    const int w = int(target.width());
    const int h = int(target.height());
    const int z = display_zoom::effectiveZoom(target.width(), target.height(), requestedZoom, margin);
    return {QPointF(target.x() + (w - panel::width * z) / 2, target.y() + (h - panel::height * z) / 2), double(z)};
}

PanelGeometry scaledPanel(const QRectF& target, double scale) {
    return {QPointF(target.x() + std::floor((target.width() - panel::width * scale) / 2),
                    target.y() + std::floor((target.height() - panel::height * scale) / 2)),
            scale};
}
