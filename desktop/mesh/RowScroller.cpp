#include "desktop/mesh/RowScroller.h"

#include <QEvent>

#include <algorithm>

RowScroller::RowScroller(QWidget* rows, int leastHeight, QWidget* parent)
    : QScrollArea(parent), leastHeight_(leastHeight) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the keys belong to the device with the focus, not to scrolling
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(rows);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rows->installEventFilter(this);
    followRows();
}

QSize RowScroller::sizeHint() const { return {widget()->sizeHint().width(), maximumHeight()}; }

QSize RowScroller::minimumSizeHint() const {
    return {widget()->minimumSizeHint().width(), std::min(leastHeight_, maximumHeight())};
}

// Never taller than the rows, so that a small mesh's timeline leaves no empty band.
void RowScroller::followRows() {
    setMaximumHeight(widget()->minimumHeight() + 2 * frameWidth());
    updateGeometry();
}

bool RowScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::Resize) followRows();
    return QScrollArea::eventFilter(watched, event);
}
