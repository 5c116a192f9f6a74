#pragma once

#include "desktop/oled/PanelGeometry.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

// Paints the frame (1024 bytes, page layout) centred in target: near-black surround, black panel,
// white lit pixels, and from factor 3 on the pixel grid when grid is set.
void drawOLED(QPainter& painter, const uint8_t* frame, const QRectF& target, int requestedZoom, bool grid,
              int margin);

// The same picture from a prepared 128 x 64 image at any placement; the grid is drawn only where a
// device pixel is wider than two units.
void drawPanel(QPainter& painter, const QImage& pixels, const QRectF& target, const PanelGeometry& geometry, bool grid);

// Text of the label under the OLED for an effective factor.
QString oledFitText(int factor);
