#include "desktop/kit/StatusNotice.h"

#include "desktop/kit/ElidedLabel.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

QColor statusFailureColour() { return QColor(255, 69, 58); }

void StatusNotice::fail(const QString& message, int64_t nowNanos) {
    message_ = message;
    failure_ = true;
    since_ = nowNanos;
}

void StatusNotice::done(const QString& message, int64_t nowNanos) {
    message_ = message;
    failure_ = false;
    since_ = nowNanos;
}

QString StatusNotice::news(int64_t nowNanos) const { return nowNanos - since_ < holdNanos ? message_ : QString(); }

QString StatusNotice::failure(int64_t nowNanos) const { return failure_ ? news(nowNanos) : QString(); }

void StatusNotice::show(ElidedLabel& label, const QString& status, int64_t nowNanos, const StatusBanner& banner) const {
    const QString shown = news(nowNanos);
    const bool red = !failure(nowNanos).isEmpty() || (shown.isEmpty() && banner.failure && !banner.text.isEmpty());
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, red ? statusFailureColour() : QApplication::palette().color(QPalette::WindowText));
    label.setPalette(colours);
    if (!shown.isEmpty()) label.setText(shown);
    else label.setText(banner.text.isEmpty() ? status : banner.text + QStringLiteral(" | ") + status);
}
