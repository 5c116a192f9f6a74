#include "desktop/kit/LabSegments.h"

#include "desktop/kit/LabLook.h"

#include <QFontMetrics>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

LabSegments::LabSegments(const QStringList& labels, QWidget* parent) : QWidget(parent), labels_(labels) {
    setFocusPolicy(Qt::NoFocus);  // as LabButton; with Tab's focus (labTabFocus), Space picks the next segment
}

bool LabSegments::event(QEvent* event) { return labClaimsSpace(event) || QWidget::event(event); }

void LabSegments::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier || labels_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int next = (selected_ + 1) % int(labels_.size());
    setSelectedSegment(next);
    emit segmentChosen(next);
}

void LabSegments::setSelectedSegment(int index) {
    if (index == selected_) return;
    selected_ = index;
    update();
}

QRectF LabSegments::segmentRect(int index) const {
    const double width = double(this->width()) / labels_.size();
    return {width * index, 0, width, double(height())};
}

QSize LabSegments::sizeHint() const {
    const QFontMetrics metrics(lab::font(lab::titleSize));
    int widest = 0;
    for (const QString& label : labels_) widest = std::max(widest, metrics.horizontalAdvance(label));
    return {int(labels_.size()) * (widest + 24), 24};
}

void LabSegments::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < labels_.size(); ++i) {
        const QRectF segment = segmentRect(i);
        labBezel(painter, segment, i == selected_);
        labText(painter, labels_[i], segment, lab::font(lab::titleSize));
    }
    if (hasFocus()) labFocusRing(painter, rect());
}

void LabSegments::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < labels_.size(); ++i) {
        if (!segmentRect(i).contains(event->position())) continue;
        setSelectedSegment(i);
        emit segmentChosen(i);
        return;
    }
}
