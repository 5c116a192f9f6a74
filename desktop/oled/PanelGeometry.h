#pragma once

#include <QPoint>
#include <QRectF>

#include <optional>

#include "simulator/DisplayZoom.h"

// Where the panel lies in a view and how large one device pixel is there; the drawing, the pixel
// readout and every overlay share it, so a marker sits on the pixel it names at any zoom.
struct PanelGeometry {
    QPointF origin;     // top-left corner of pixel (0, 0)
    double scale = 1;   // view units per device pixel

    QRectF panel() const;
    QRectF pixel(QPoint devicePixel) const;
    // The device pixel under point, or nothing outside the panel.
    std::optional<QPoint> pixelAt(QPointF point) const;
};

// Centred at the effective whole-number factor, the origin truncated to whole units.
PanelGeometry zoomedPanel(const QRectF& target, int requestedZoom, int margin);

// Centred at any scale, the origin on a whole unit.
PanelGeometry scaledPanel(const QRectF& target, double scale);
