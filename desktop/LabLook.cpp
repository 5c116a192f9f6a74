#include "desktop/LabLook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

QFont lab::font(int pixelSize, bool bold) {
    QFont result;
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

void labBezel(QPainter& painter, const QRectF& rect, bool active) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(rect.adjusted(1, 1, -1, -1), 6, 6);
    painter.fillPath(plate, QColor(active ? lab::plateActive : lab::plateNormal));
    painter.setPen(QPen(QColor(lab::plateOutline), 1));
    painter.drawPath(plate);
    painter.restore();
}

void labText(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font) {
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QPointF topLeft(rect.x() + (rect.width() - size.width()) / 2,
                          rect.y() + (rect.height() - size.height()) / 2);
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(lab::textColour));
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    painter.restore();
}
