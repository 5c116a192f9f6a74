#include "desktop/kit/LabLook.h"


#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyleFactory>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QPalette darkPalette() {
    QPalette palette;
    const QColor window(38, 38, 38);
    const QColor text(236, 236, 236);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::AlternateBase, QColor(46, 46, 46));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(54, 54, 54));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(41, 79, 122));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(50, 50, 50));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    // Disabled reads as disabled: dimmed text without the light etching beneath it, which on a dark
    // ground made a disabled menu item look bolder than the enabled ones.
    const QColor dimmed(118, 118, 118);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::HighlightedText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::Light, window);
    return palette;
}

}  // namespace

void lab::applyDarkLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
    QToolTip::setPalette(darkPalette());
}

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

void labFocusRing(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(lab::focusRing), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(2, 2, -2, -2), 5, 5);
    painter.restore();
}

bool labClaimsSpace(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
    event->accept();
    return true;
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

QLabel* labCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(lab::font(12));
    return label;
}

QWidget* labColumn(const QList<QWidget*>& children, Qt::Alignment alignment) {
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* child : children) {
        const bool fills = child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        layout->addWidget(child, 0, fills ? Qt::Alignment() : alignment);
    }
    return container;
}

QWidget* labRow(const QList<QWidget*>& children) {
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* child : children) layout->addWidget(child, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return container;
}
