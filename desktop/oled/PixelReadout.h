#pragma once

#include <QPoint>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;
struct PanelGeometry;

constexpr QRgb pinColour = qRgb(255, 64, 255);

// What the frame holds at one device pixel, e.g. "x 37 · y 22 · Seite 2 · Byte 293 = 0x5A · Bit 6 · an".
QString readoutText(const uint8_t* frame, QPoint pixel);

// Up to two pinned pixels: a click pins the first, a click on another pixel the second, and the
// next click starts again; clicking the only pin again lifts it.
class PixelPins {
public:
    void click(QPoint pixel);
    void clear();

    const std::optional<QPoint>& first() const { return first_; }
    const std::optional<QPoint>& second() const { return second_; }

    // "Markiert x 37 · y 22", or with both pins the distance and the rectangle they span; empty without pins.
    QString text() const;

    // An outline on each pinned pixel and one around the rectangle between two pins.
    void draw(QPainter& painter, const PanelGeometry& geometry) const;

private:
    std::optional<QPoint> first_;
    std::optional<QPoint> second_;
};
