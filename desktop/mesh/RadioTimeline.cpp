#include "desktop/mesh/RadioTimeline.h"

#include "desktop/kit/Language.h"

#include "desktop/kit/LabLook.h"
#include "desktop/mesh/OutcomeColour.h"
#include "mesh/TimelineTicks.h"
#include "scenario/play/MeshPlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint64_t microsPerMs = 1000;
constexpr uint64_t shortestSpanMs = 100;  // the closest zoom
constexpr double zoomPerNotch = 1.25;
constexpr double panPerNotch = 0.1;   // of the plot's width
constexpr double dragThreshold = 3;   // pixels a press moves before it pans instead of clicking
constexpr int tickDistance = 70;      // pixels between the axis labels at least

const QColor background(24, 24, 24);
const QColor rowLine(50, 50, 50);
const QColor textColour(200, 200, 200);
const QColor sentColour(64, 120, 200);
const QColor forwardedColour(140, 180, 235);

const QColor packetColour(255, 214, 0);  // the packet clicked, across its rows

}  // namespace

RadioTimeline::RadioTimeline(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(labTr("Funkverlauf: Klick auf einen Balken zeigt das Paket \u00b7 Mausrad (auch mit Strg): "
                              "Zeit zoomen \u00b7 Ziehen oder Umschalt+Mausrad: verschieben \u00b7 Doppelklick: "
                              "die letzten 30 s"));
}

// A new mesh starts at its own beginning: a view put somewhere in the old one means nothing there.
void RadioTimeline::highlightPacket(const std::optional<mesh::PacketPath>& packet) {
    if (packet == packet_) return;
    packet_ = packet;
    update();
}

void RadioTimeline::setPlay(const scenario::MeshPlay* play) {
    play_ = play;
    setFixedHeight(axisHeight + rowHeight * int(play ? play->mesh().size() : 0) + 2);
    painted_ = {};
    setFollowing(true);
    keepWithinRun();
}

double RadioTimeline::plotWidth() const { return std::max(width() - labelWidth, 1); }

uint64_t RadioTimeline::presentEndMicros() const {
    const uint64_t now = play_ ? play_->mesh().nowMs() * microsPerMs : 0;
    const uint64_t grain = std::max<uint64_t>(viewSpanMicros_ / 30, 1);
    return std::max((now + grain - 1) / grain * grain, viewSpanMicros_);
}

uint64_t RadioTimeline::endMicros() const { return follow_ ? presentEndMicros() : viewEndMicros_; }

uint64_t RadioTimeline::startMicros() const { return endMicros() - viewSpanMicros_; }

void RadioTimeline::setFollowing(bool follow) {
    if (follow == follow_) return;
    if (!follow) viewEndMicros_ = presentEndMicros();
    follow_ = follow;
    emit followingChanged(follow_);
    update();
}

// Never before the run's start nor past its present, so that a pan cannot lose the traffic.
void RadioTimeline::keepWithinRun() {
    const uint64_t now = play_ ? play_->mesh().nowMs() * microsPerMs : 0;
    const uint64_t longest = std::max(spanMs * microsPerMs, (now + 999'999) / 1'000'000 * 1'000'000);
    viewSpanMicros_ = std::clamp(viewSpanMicros_, shortestSpanMs * microsPerMs, longest);
    viewEndMicros_ = std::clamp(viewEndMicros_, viewSpanMicros_, std::max(presentEndMicros(), viewSpanMicros_));
    update();
}

void RadioTimeline::showSpan(uint64_t endMicros, uint64_t spanMicros) {
    setFollowing(false);
    viewSpanMicros_ = spanMicros;
    viewEndMicros_ = endMicros;
    keepWithinRun();
}

void RadioTimeline::zoomAt(double x, double factor) {
    const double fraction = std::clamp((x - labelWidth) / plotWidth(), 0.0, 1.0);
    const double anchor = double(startMicros()) + fraction * double(viewSpanMicros_);
    viewSpanMicros_ = uint64_t(std::llround(double(viewSpanMicros_) / factor));
    keepWithinRun();
    if (follow_) return;
    viewEndMicros_ = uint64_t(std::max(0.0, anchor + (1.0 - fraction) * double(viewSpanMicros_)));
    keepWithinRun();
}

void RadioTimeline::panBy(double pixels) {
    setFollowing(false);
    const double moved = pixels * double(viewSpanMicros_) / plotWidth();
    viewEndMicros_ = uint64_t(std::max(0.0, double(viewEndMicros_) - moved));
    keepWithinRun();
}

double RadioTimeline::xOf(uint64_t micros) const {
    return labelWidth + (double(micros) - double(startMicros())) * plotWidth() / double(viewSpanMicros_);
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

std::optional<QRectF> RadioTimeline::hitAreaOf(uint32_t transmission) const {
    const auto bar = barOf(transmission);
    if (!bar) return std::nullopt;
    const double widen = std::max(0.0, (hitWidth - bar->width()) / 2);
    return QRectF(bar->left() - widen, bar->top() - 3, bar->width() + 2 * widen, rowHeight);
}

// Of the bars whose area holds the point, the one whose drawn bar is nearest; the newer on a tie.
std::optional<uint32_t> RadioTimeline::transmissionAt(QPointF point) const {
    if (!play_) return std::nullopt;
    const auto& transmissions = play_->mesh().log().transmissions;
    std::optional<uint32_t> nearest;
    double nearestDistance = 0;
    for (uint32_t i = uint32_t(transmissions.size()); i-- > transmissions.firstKept();) {
        const auto area = hitAreaOf(i);
        if (!area || !area->contains(point)) continue;
        const QRectF bar = *barOf(i);
        const double distance = std::max({bar.left() - point.x(), point.x() - bar.right(), 0.0});
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

RadioTimeline::Seen RadioTimeline::seen() const {
    const mesh::RadioLog& log = play_->mesh().log();
    const uint64_t now = play_->mesh().nowMs() * microsPerMs;
    const bool onAir = !log.transmissions.empty() && log.transmissions.back().endMicros > now;
    return {startMicros(), endMicros(), log.transmissions.size(), log.receptions.size(), onAir};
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
    const int labels = std::max(int(plotWidth()) / tickDistance, 2);
    for (const mesh::TimelineTick& tick : mesh::timelineTicks(startMicros(), endMicros(), labels)) {
        const double x = xOf(tick.micros);
        painter.setPen(rowLine);
        painter.drawLine(QPointF(x, axisHeight), QPointF(x, height()));
        painter.setPen(textColour);
        // The last label ends at the right edge rather than being cut there.
        const double left = std::min(x - tickDistance / 2.0, width() - double(tickDistance));
        painter.drawText(QRectF(left, 0, tickDistance, axisHeight),
                         (left < x - tickDistance / 2.0 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter,
                         QString::fromStdString(tick.label).replace('.', ','));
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
    // A reception is a hairline, thinner than the narrowest bar, so that a packet's end and its
    // receptions stay apart at a long span.
    for (const mesh::Reception& r : log.receptions) {
        if (r.atMicros > now) continue;
        const double x = xOf(r.atMicros);
        if (x < labelWidth || x > width()) continue;
        const double y = axisHeight + r.node * rowHeight;
        painter.fillRect(QRectF(x - 0.5, y + 1, 1, rowHeight - 2), outcomeColour(r.outcome, r.fresh));
    }
    if (packet_) paintPacket(painter);
    painted_ = seen();
}

// The clicked packet's copies framed in every row they were sent from, and its receptions marked
// above and below in the rows that heard them.
void RadioTimeline::paintPacket(QPainter& painter) const {
    const mesh::RadioLog& log = play_->mesh().log();
    painter.setPen(QPen(packetColour, 2));
    painter.setBrush(Qt::NoBrush);
    for (uint32_t t : packet_->transmissions) {
        if (t < log.transmissions.firstKept() || t >= log.transmissions.size()) continue;
        if (const auto bar = barOf(t)) painter.drawRect(bar->adjusted(-2, -2, 2, 2));
    }
    const uint64_t now = play_->mesh().nowMs() * microsPerMs;
    for (uint32_t r : packet_->receptions) {
        if (r < log.receptions.firstKept() || r >= log.receptions.size()) continue;
        const mesh::Reception& reception = log.receptions[r];
        const double x = xOf(reception.atMicros);
        if (reception.atMicros > now || x < labelWidth || x > width()) continue;
        const double y = axisHeight + reception.node * rowHeight;
        painter.fillRect(QRectF(x - 3, y, 6, 2), packetColour);
        painter.fillRect(QRectF(x - 3, y + rowHeight - 2, 6, 2), packetColour);
    }
}

void RadioTimeline::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressedAt_ = event->position();
    pannedTo_ = event->position().x();
    dragging_ = false;
}

void RadioTimeline::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_) return;
    if (!dragging_ && std::abs(event->position().x() - pressedAt_->x()) < dragThreshold) return;
    if (!dragging_) setCursor(Qt::ClosedHandCursor);
    dragging_ = true;
    panBy(event->position().x() - pannedTo_);
    pannedTo_ = event->position().x();
}

void RadioTimeline::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressedAt_ || event->button() != Qt::LeftButton) return;
    const bool clicked = !dragging_;
    pressedAt_.reset();
    dragging_ = false;
    unsetCursor();
    if (!clicked) return;
    if (const auto transmission = transmissionAt(event->position())) emit transmissionChosen(*transmission);
}

void RadioTimeline::mouseDoubleClickEvent(QMouseEvent*) {
    viewSpanMicros_ = spanMs * microsPerMs;
    setFollowing(true);
    keepWithinRun();
}

void RadioTimeline::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const bool shifted = event->modifiers() & Qt::ShiftModifier;
    // Shift turns a vertical wheel into a horizontal one; a horizontal wheel or swipe always pans.
    const int pan = shifted && delta.x() == 0 ? delta.y() : delta.x();
    const int zoom = shifted ? 0 : delta.y();
    if (pan != 0) panBy(pan / 120.0 * panPerNotch * plotWidth());
    if (zoom != 0) zoomAt(event->position().x(), std::pow(zoomPerNotch, zoom / 120.0));
    event->accept();
}
