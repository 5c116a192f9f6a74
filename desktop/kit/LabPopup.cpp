#include "desktop/kit/LabPopup.h"

#include "desktop/kit/LabLook.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>

namespace {

constexpr int popupHeight = 24;
constexpr int textInset = 8;

} // namespace

LabPopup::LabPopup(const QStringList& items, QWidget* parent) : QComboBox(parent) {
    addItems(items);
    setFocusPolicy(Qt::NoFocus);  // as LabButton; with Tab's focus (labTabFocus), Space opens the list
}

bool LabPopup::event(QEvent* event) { return labClaimsSpace(event) || QComboBox::event(event); }

QSize LabPopup::sizeHint() const {
    const QFontMetrics metrics(lab::font(lab::titleSize));
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    return {widest + 4 * textInset, popupHeight};
}

QSize LabPopup::minimumSizeHint() const { return {4 * textInset, popupHeight}; }

void LabPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    labBezel(painter, rect(), false);
    if (hasFocus()) labFocusRing(painter, rect());
    const QString title = currentIndex() >= 0 ? currentText() : QString();
    labText(painter, title, QRectF(rect()).adjusted(textInset, 0, -textInset, 0), lab::font(lab::titleSize));
}
