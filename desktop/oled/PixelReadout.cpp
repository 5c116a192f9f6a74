#include "desktop/oled/PixelReadout.h"

#include "desktop/kit/Language.h"

#include "desktop/oled/PanelGeometry.h"
#include "desktop/oled/PanelPixels.h"

#include <QPainter>

#include <cstdlib>

QString readoutText(const uint8_t* frame, QPoint pixel) {
    const int x = pixel.x();
    const int y = pixel.y();
    const int index = panel::byteIndex(x, y);
    return labTr("x %1 \u00b7 y %2 \u00b7 Seite %3 \u00b7 Byte %4 = 0x%5 \u00b7 Bit %6 \u00b7 %7")
        .arg(x)
        .arg(y)
        .arg(y / 8)
        .arg(index)
        .arg(QString::number(frame[index], 16).toUpper().rightJustified(2, QLatin1Char('0')))
        .arg(y % 8)
        .arg(panel::lit(frame, x, y) ? labTr("an") : labTr("aus"));
}

void PixelPins::click(QPoint pixel) {
    if (first_ && !second_) {
        if (*first_ == pixel)
            first_.reset();
        else
            second_ = pixel;
        return;
    }
    first_ = pixel;
    second_.reset();
}

void PixelPins::clear() {
    first_.reset();
    second_.reset();
}

QString PixelPins::text() const {
    if (!first_) return {};
    const QPoint a = *first_;
    if (!second_) return labTr("Markiert x %1 \u00b7 y %2").arg(a.x()).arg(a.y());
    const QPoint b = *second_;
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    return labTr("dx %1 \u00b7 dy %2 \u00b7 Rechteck %3 \u00d7 %4 von (%5, %6) bis (%7, %8)")
        .arg(dx)
        .arg(dy)
        .arg(std::abs(dx) + 1)
        .arg(std::abs(dy) + 1)
        .arg(std::min(a.x(), b.x()))
        .arg(std::min(a.y(), b.y()))
        .arg(std::max(a.x(), b.x()))
        .arg(std::max(a.y(), b.y()));
}

void PixelPins::draw(QPainter& painter, const PanelGeometry& geometry) const {
    if (!first_) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(pinColour), 2));
    // The pen straddles the outline, so the squares are drawn one unit inside to stay on their pixel.
    const auto inside = [](const QRectF& r) { return r.adjusted(1, 1, -1, -1); };
    for (const auto& pin : {first_, second_}) {
        if (pin) painter.drawRect(inside(geometry.pixel(*pin)));
    }
    if (second_) {
        painter.setPen(QPen(QColor(pinColour), 1, Qt::DashLine));
        painter.drawRect(geometry.pixel(*first_).united(geometry.pixel(*second_)).adjusted(0, 0, -1, -1));
    }
    painter.restore();
}
