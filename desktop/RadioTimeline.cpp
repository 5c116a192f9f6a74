#include "desktop/RadioTimeline.h"

#include "desktop/LabLook.h"
#include "scenario/play/MeshPlay.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr uint64_t microsPerMs = 1000;
constexpr uint64_t gridMs = 5000;

const QColor background(24, 24, 24);
const QColor rowLine(50, 50, 50);
const QColor textColour(200, 200, 200);
const QColor sentColour(64, 120, 200);
const QColor forwardedColour(140, 180, 235);

QColor markColour(const mesh::Reception& r) {
    switch (r.outcome) {
    case mesh::Outcome::Received: return r.fresh ? QColor(48, 209, 88) : QColor(150, 150, 150);
    case mesh::Outcome::Collision: return QColor(255, 69, 58);
    case mesh::Outcome::HalfDuplex: return QColor(255, 159, 10);
    case mesh::Outcome::Lost: return QColor(191, 90, 242);
    }
    return textColour;
}

}  // namespace

RadioTimeline::RadioTimeline(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("Funkverlauf: Klick auf einen Balken zeigt das Paket"));
}

void RadioTimeline::setPlay(const scenario::MeshPlay* play) {
    play_ = play;
    setFixedHeight(axisHeight + rowHeight * int(play ? play->mesh().size() : 0) + 2);
    painted_ = {};
    update();
}

uint64_t RadioTimeline::endMs() const {
    const uint64_t now = play_ ? play_->mesh().nowMs() : 0;
    return std::max<uint64_t>((now + 999) / 1000 * 1000, spanMs);
}

double RadioTimeline::xOf(uint64_t micros) const {
    const double start = double(endMs() - spanMs) * microsPerMs;
    return labelWidth + (double(micros) - start) * (width() - labelWidth) / (double(spanMs) * microsPerMs);
}

std::optional<QRectF> RadioTimeline::barOf(uint32_t transmission) const {
    const mesh::Transmission& t = play_->mesh().log().transmissions[transmission];
    const uint64_t now = play_->mesh().nowMs() * microsPerMs;
    if (t.startMicros > now) return std::nullopt;
    const double left = std::max<double>(xOf(t.startMicros), labelWidth);
    const double right = std::min<double>(xOf(std::min(t.endMicros, now)), width());
    if (right <= labelWidth || left >= width()) return std::nullopt;
    return QRectF(left, axisHeight + t.node * rowHeight + 3, std::max(right - left, 2.0), rowHeight - 6);
}

std::optional<uint32_t> RadioTimeline::transmissionAt(QPointF point) const {
    if (!play_) return std::nullopt;
    const auto& transmissions = play_->mesh().log().transmissions;
    for (uint32_t i = uint32_t(transmissions.size()); i-- > 0;) {
        const auto bar = barOf(i);
        if (bar && bar->adjusted(-2, -3, 2, 3).contains(point)) return i;
    }
    return std::nullopt;
}

RadioTimeline::Seen RadioTimeline::seen() const {
    const mesh::RadioLog& log = play_->mesh().log();
    const uint64_t now = play_->mesh().nowMs() * microsPerMs;
    const bool onAir = !log.transmissions.empty() && log.transmissions.back().endMicros > now;
    return {endMs(), log.transmissions.size(), log.receptions.size(), onAir};
}

void RadioTimeline::refresh() {
    if (!play_) return;
    const Seen now = seen();
    if (now == painted_ && !now.onAir) return;
    update();
}

void RadioTimeline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background);
    if (!play_) return;
    const mesh::Mesh& mesh = play_->mesh();
    const mesh::RadioLog& log = mesh.log();
    const uint64_t now = mesh.nowMs() * microsPerMs;
    painter.setFont(lab::font(10));
    const uint64_t first = endMs() - spanMs;
    for (uint64_t ms = first; ms <= endMs(); ms += gridMs) {
        const double x = xOf(ms * microsPerMs);
        painter.setPen(rowLine);
        painter.drawLine(QPointF(x, axisHeight), QPointF(x, height()));
        painter.setPen(textColour);
        painter.drawText(QRectF(x - 30, 0, 60, axisHeight), Qt::AlignCenter, QStringLiteral("%1 s").arg(ms / 1000));
    }
    for (uint32_t node = 0; node < mesh.size(); ++node) {
        const int y = axisHeight + int(node) * rowHeight;
        painter.setPen(rowLine);
        painter.drawLine(labelWidth, y + rowHeight, width(), y + rowHeight);
        painter.setPen(mesh.air().isOn(node) ? textColour : QColor(100, 100, 100));
        painter.drawText(QRect(4, y, labelWidth - 8, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(mesh.node(node).name));
    }
    for (auto i = static_cast<uint32_t>(log.transmissions.firstKept()); i < log.transmissions.size(); ++i) {
        const auto bar = barOf(i);
        if (bar) painter.fillRect(*bar, log.transmissions[i].packet.hops == 0 ? sentColour : forwardedColour);
    }
    for (const mesh::Reception& r : log.receptions) {
        if (r.atMicros > now) continue;
        const double x = xOf(r.atMicros);
        if (x < labelWidth || x > width()) continue;
        const double y = axisHeight + r.node * rowHeight;
        painter.fillRect(QRectF(x - 1.5, y + 2, 3, rowHeight - 4), markColour(r));
    }
    painted_ = seen();
}

void RadioTimeline::mousePressEvent(QMouseEvent* event) {
    if (const auto transmission = transmissionAt(event->position())) emit transmissionChosen(*transmission);
}
