#pragma once

#include <QRgb>
#include <QString>

#include <cstdint>

#include "frame/Frame.h"

class QPainter;
struct PanelGeometry;

constexpr QRgb appearedColour = qRgb(60, 220, 90);    // lit now, dark in the kept frame
constexpr QRgb disappearedColour = qRgb(255, 70, 70); // dark now, lit in the kept frame

// Paints every pixel that differs from the kept frame as a square of its colour.
void drawDifference(QPainter& painter, const PanelGeometry& geometry, const uint8_t* kept, const uint8_t* now);

// Status line text for a comparison.
QString differenceText(const frame::Difference& difference);
