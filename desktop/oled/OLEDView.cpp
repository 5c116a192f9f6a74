#include "desktop/oled/OLEDView.h"

#include "desktop/oled/FrameCompare.h"
#include "desktop/oled/OLEDDrawing.h"
#include "desktop/oled/PageBands.h"
#include "desktop/oled/PhysicalSize.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

OLEDView::OLEDView(QWidget* parent) : FrameWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the readout follows the pointer without a button held
}

int OLEDView::zoom() const { return display_zoom::effectiveZoom(width(), height(), requestedZoom, margin); }

PanelGeometry OLEDView::placement() const {
    if (physicalSize) {
        if (const auto scale = physicalScale(dotsPerInch)) return scaledPanel(rect(), *scale);
    }
    return zoomedPanel(rect(), requestedZoom, margin);
}

QString OLEDView::fitText() const {
    if (!physicalSize) return oledFitText(zoom());
    if (const auto scale = physicalScale(dotsPerInch)) return physicalFitText(*scale, dotsPerInch);
    return physicalFallbackText(zoom());
}

void OLEDView::setAids(const PanelAids& aids) {
    colour = aids.colour;
    glow = aids.glow;
    pageBands = aids.pageBands;
    markChangedPages = aids.markChangedPages;
    physicalSize = aids.physicalSize;
    if (physicalSize && screen()) dotsPerInch = screen()->physicalDotsPerInch();
    update();
}

void OLEDView::show(const frame::Frame& frame, uint8_t changedPages) {
    frame_ = frame;
    changedPages_ = changedPages;
    update();
}

void OLEDView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const uint8_t* frame = frame_.data();
    const PanelGeometry panel = placement();
    drawPanel(painter, panelImage(frame, colour), rect(), panel, grid);
    if (glow) drawGlow(painter, frame, colour, panel);
    if (keptFrame) drawDifference(painter, panel, keptFrame->data(), frame);
    if (pageBands) drawPageBands(painter, panel, markChangedPages ? changedPages_ : 0);
    pins_.draw(painter, panel);
    emit painted();
}

std::optional<QPoint> OLEDView::hovered() const {
    return pointer_ ? placement().pixelAt(*pointer_) : std::nullopt;
}

void OLEDView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<QPoint> before = hovered();
    pointer_ = event->position();
    if (hovered() != before) emit pointerChanged();
}

void OLEDView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    pointer_ = event->position();
    const std::optional<QPoint> pixel = hovered();
    if (event->button() == Qt::RightButton)
        pins_.clear();
    else if (event->button() == Qt::LeftButton && pixel)
        pins_.click(*pixel);
    else
        return;
    update();
    emit pointerChanged();
}

void OLEDView::setPins(const PixelPins& pins) {
    pins_ = pins;
    update();
    emit pointerChanged();
}

void OLEDView::leaveEvent(QEvent*) {
    const bool wasOverPanel = hovered().has_value();
    pointer_.reset();
    if (wasOverPanel) emit pointerChanged();
}
