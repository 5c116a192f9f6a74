#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>

class QPainter;

// Whole-number enlargement of the 128 x 64 panel in a width x height area with margin kept free
// on each side: the largest that fits, at least 1, at most 12 (automatic, requestedZoom < 1) or
// at most requestedZoom.
int effectiveZoom(double width, double height, int requestedZoom, int margin);

// Paints the frame (1024 bytes, page layout) centred in target: near-black surround, black panel,
// white lit pixels, and from factor 3 on the pixel grid when grid is set.
void drawOLED(QPainter& painter, const uint8_t* frame, const QRectF& target, int requestedZoom, bool grid,
              int margin);

// Text of the label under the OLED for an effective factor.
QString oledFitText(int factor);
