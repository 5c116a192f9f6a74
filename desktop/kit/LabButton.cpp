#include "desktop/kit/LabButton.h"

#include "desktop/kit/LabLook.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int boxSize = 14;
constexpr int boxAreaWidth = 20;  // box plus gap; the title is centred right of it
constexpr int pushHeight = 24;
constexpr int pushPadding = 24;

} // namespace

LabButton::LabButton(const QString& title, qint64 tag, QWidget* parent)
    : QAbstractButton(parent), tag_(tag) {
    setText(title);
    // Keys belong to the device: a click leaves the focus where it was (labTabFocus lets Tab bring it).
    setFocusPolicy(Qt::NoFocus);
}

bool LabButton::event(QEvent* event) { return labClaimsSpace(event) || QAbstractButton::event(event); }

void LabButton::setCheckbox(bool on) {
    checkbox_ = on;
    setCheckable(on);
    updateGeometry();
    update();
}

QSize LabButton::sizeHint() const {
    const int textWidth = QFontMetrics(lab::font(lab::titleSize)).horizontalAdvance(text());
    if (checkbox_) return {boxAreaWidth + textWidth + 8, pushHeight};
    return {textWidth + pushPadding, pushHeight};
}

QSize LabButton::minimumSizeHint() const { return sizeHint(); }

void LabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    if (!checkbox_) {
        labBezel(painter, bounds, isDown());
        if (hasFocus()) labFocusRing(painter, bounds);
        labText(painter, text(), bounds, lab::font(lab::titleSize));
        return;
    }
    const QRectF box(1, (bounds.height() - boxSize) / 2, boxSize, boxSize);
    labBezel(painter, box, isChecked());
    if (hasFocus()) labFocusRing(painter, bounds);
    if (isChecked()) labText(painter, QStringLiteral("\u2713"), box, lab::font(lab::checkMarkSize));
    labText(painter, text(), QRectF(boxAreaWidth, 0, bounds.width() - boxAreaWidth, bounds.height()),
            lab::font(lab::titleSize));
}
