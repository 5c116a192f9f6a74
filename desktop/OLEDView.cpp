#include "desktop/OLEDView.h"

#include "desktop/OLEDDrawing.h"
#include "desktop/ProcessWide.h"
#include "simulator/Simulator.h"

#include <QPainter>

OLEDView::OLEDView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int OLEDView::zoom() const { return effectiveZoom(width(), height(), requestedZoom, margin); }

void OLEDView::paintEvent(QPaintEvent*) {
    if (!model) return;
    QPainter painter(this);
    drawOLED(painter, model->buffer(), rect(), requestedZoom, grid, margin);
}
