#include "desktop/mesh/NodeView.h"

#include "desktop/kit/Language.h"

#include "desktop/oled/FrameCompare.h"
#include "desktop/kit/LabLook.h"
#include "desktop/oled/OLEDDrawing.h"
#include "desktop/oled/PanelGeometry.h"
#include "desktop/oled/PageBands.h"
#include "desktop/oled/PanelLook.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QRgb focusColour = qRgb(255, 214, 0);
constexpr QRgb titleColour = qRgb(200, 200, 200);

}  // namespace

NodeView::NodeView(const QString& name, QWidget* parent) : FrameWidget(parent), name_(name) {
    setMinimumSize(128 + 2 * margin, 64 + titleHeight + 2 * margin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(labTr("%1: Klick oder Tab gibt diesem Ger\u00e4t die Tasten").arg(name));
    setMouseTracking(true);  // the pixel readout follows the pointer
}

void NodeView::showFrame(const uint8_t* frame) {
    if (!shown_.changed(frame)) return;
    // The marks compare the frame handed over with this build's at that moment; once the device
    // draws anew (the mesh moved on: a message, a clock), they would credit the edit with it.
    reloadMarks.reset();
    update();
}

void NodeView::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    update();
}

void NodeView::setView(int requestedZoom, bool grid) {
    requestedZoom_ = requestedZoom;
    grid_ = grid;
    update();
}

void NodeView::setAids(const PanelAids& aids) {
    if (aids == aids_) return;
    aids_ = aids;
    update();
}

QRect NodeView::panelArea() const { return rect().adjusted(0, titleHeight, 0, 0); }

int NodeView::zoom() const {
    return display_zoom::effectiveZoom(panelArea().width(), panelArea().height(), requestedZoom_, margin);
}

void NodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    QFont title = lab::font(12, focused_);
    painter.setFont(title);
    painter.setPen(QColor(focused_ ? focusColour : titleColour));
    painter.drawText(QRect(0, 0, width(), titleHeight), Qt::AlignCenter, name_);
    const QRect area = panelArea();
    const PanelGeometry panel = zoomedPanel(area, requestedZoom_, margin);
    drawPanel(painter, panelImage(frame().data(), aids_.colour), area, panel, grid_);
    if (aids_.glow) drawGlow(painter, frame().data(), aids_.colour, panel);
    if (const frame::Frame* before = comparedWith()) drawDifference(painter, panel, before->data(), frame().data());
    if (aids_.pageBands) drawPageBands(painter, panel, 0);
    if (focused_) {
        painter.setPen(QPen(QColor(focusColour), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(panel.panel().adjusted(-4, -4, 4, 4));
    }
    emit painted();
}

std::optional<QPoint> NodeView::hovered() const {
    return pointer_ ? zoomedPanel(panelArea(), requestedZoom_, margin).pixelAt(*pointer_) : std::nullopt;
}

void NodeView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<QPoint> before = hovered();
    pointer_ = event->position();
    if (hovered() != before) emit pointerChanged();
}

void NodeView::leaveEvent(QEvent*) {
    const bool wasOverPanel = hovered().has_value();
    pointer_.reset();
    if (wasOverPanel) emit pointerChanged();
}

void NodeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit chosen();
}
