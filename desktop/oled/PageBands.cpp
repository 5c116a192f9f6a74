#include "desktop/oled/PageBands.h"

#include "desktop/oled/PanelGeometry.h"
#include "desktop/oled/PanelPixels.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

constexpr double gap = 3;       // between the panel and a number or mark
constexpr double markWidth = 4;

} // namespace

uint8_t changedPages(const uint8_t* before, const uint8_t* after) {
    uint8_t changed = 0;
    for (int page = 0; page < panel::pages; ++page) {
        if (std::memcmp(before + page * panel::width, after + page * panel::width, panel::width) != 0) changed |= uint8_t(1u << page);
    }
    return changed;
}

void drawPageBands(QPainter& painter, const PanelGeometry& geometry, uint8_t marked) {
    const QRectF area = geometry.panel();
    const double bandHeight = area.height() / panel::pages;
    QFont font;
    font.setPixelSize(int(std::clamp(bandHeight * 0.8, 7.0, 12.0)));
    painter.save();
    painter.setFont(font);
    for (int page = 0; page < panel::pages; ++page) {
        const QRectF band(area.left(), area.top() + page * bandHeight, area.width(), bandHeight);
        if (page % 2 == 0) painter.fillRect(band, QColor::fromRgba(pageBandTint));
        if (marked & (1u << page))
            painter.fillRect(QRectF(band.right() + gap, band.top(), markWidth, band.height()), QColor(changedPageMark));
        painter.setPen(QColor(pageNumberColour));
        painter.drawText(QRectF(band.left() - 20 - gap, band.top(), 20, band.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(page));
    }
    painter.restore();
}
