#include "desktop/kit/StatusNotice.h"

#include "desktop/kit/ElidedLabel.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

QColor statusFailureColour() { return QColor(255, 69, 58); }

void StatusNotice::fail(const QString& message, int64_t nowNanos) {
    message_ = message;
    since_ = nowNanos;
}

QString StatusNotice::failure(int64_t nowNanos) const {
    return nowNanos - since_ < holdNanos ? message_ : QString();
}

void StatusNotice::show(ElidedLabel& label, const QString& status, int64_t nowNanos) const {
    const QString shown = failure(nowNanos);
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText,
                     shown.isEmpty() ? QApplication::palette().color(QPalette::WindowText) : statusFailureColour());
    label.setPalette(colours);
    label.setText(shown.isEmpty() ? status : shown);
}
