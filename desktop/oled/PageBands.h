#pragma once

#include <QRgb>

#include <cstdint>

class QPainter;
struct PanelGeometry;

constexpr QRgb pageBandTint = qRgba(90, 140, 255, 40);  // laid over the even pages
constexpr QRgb changedPageMark = qRgb(255, 159, 10);    // bar right of a page that changed
constexpr QRgb pageNumberColour = qRgb(150, 150, 150);

// Bit p set when any byte of page p (8 rows, bytes p * 128 to p * 128 + 127) differs between the frames.
uint8_t changedPages(const uint8_t* before, const uint8_t* after);

// The eight 8-row pages as faint alternating bands with their numbers left of the panel, and a bar
// right of the panel beside every page set in marked: the pages a driver would send.
void drawPageBands(QPainter& painter, const PanelGeometry& geometry, uint8_t marked);
