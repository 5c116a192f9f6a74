#include "desktop/mesh/MeshMap.h"

#include "desktop/kit/Language.h"

#include "desktop/kit/LabLook.h"
#include "desktop/mesh/MapScale.h"
#include "desktop/mesh/NodeReadout.h"
#include "desktop/mesh/OutcomeColour.h"
#include "desktop/mesh/NodeSymbol.h"
#include "mesh/Propagation.h"
#include "scenario/play/MeshPlay.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int inset = 28;        // room for symbols and names at the edges
constexpr double symbolRadius = 8;
constexpr double crowdedRadius = 4;     // a relay's or bot's symbol among many
constexpr double focusPen = 2;          // the symbol with the focus frame's pen
constexpr double labelGap = 3;
constexpr int labelPixels = 11;
constexpr double scaleBarPixels = 120;  // the longest the bar is drawn
constexpr double dragStartPixels = 4;
constexpr double strongLinkDb = 30;  // a link this far above the sensitivity is drawn at full strength
constexpr uint64_t microsPerMs = 1000;
// Longer than any packet's airtime (255 bytes at SF12, 125 kHz: 9.2 s), so that looking back this
// far from the newest transmission finds every one still on the air.
constexpr uint64_t lookBackMicros = 10'000'000;

const QColor background(24, 24, 24);
const QColor linkColour(110, 160, 220);
const QColor nodeColour(220, 220, 220);
const QColor offColour(90, 90, 90);
const QColor focusColour(255, 214, 0);
const QColor sendingColour(255, 159, 10);
const QColor rangeColour(110, 160, 220, 160);
const QColor soughtColour(100, 210, 255);
const QColor packetColour(255, 214, 0, 200);  // the packet clicked on the timeline
constexpr double smallestScale = 1e-4;  // pixels per metre: 100 km across a 1000-pixel map, zoomed out far
constexpr double largestScale = 100;

label_placement::Box toBox(const QRectF& r) { return {r.left(), r.top(), r.width(), r.height()}; }
QRectF toRect(const label_placement::Box& b) { return {b.left, b.top, b.width, b.height}; }

}  // namespace

MeshMap::MeshMap(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // the node under the mouse shows its range
}

void MeshMap::setPlay(const scenario::MeshPlay* play) {
    play_ = play;
    pressed_.reset();
    hovered_.reset();
    highlighted_.reset();
    packet_.reset();
    dragging_ = false;
    panning_ = false;
    fitWorld();
    painted_ = {};
    update();
}

void MeshMap::fit() {
    fitWorld();
    update();
}

void MeshMap::fitWorld() {
    if (!play_) return;
    const mesh::Mesh& mesh = play_->mesh();
    double left = 0, right = 0, top = 0, bottom = 0;
    for (uint32_t node = 0; node < mesh.size(); ++node) {
        const mesh::Position at = mesh.air().position(node);
        if (node == 0 || at.x < left) left = at.x;
        if (node == 0 || at.x > right) right = at.x;
        if (node == 0 || at.y < bottom) bottom = at.y;
        if (node == 0 || at.y > top) top = at.y;
    }
    // A quarter more on each side, so that a node can be dragged outward, and at least 100 m.
    const double spanX = std::max(right - left, 100.0);
    const double spanY = std::max(top - bottom, 100.0);
    world_ = QRectF(left - spanX / 4, bottom - spanY / 4, (right - left) + spanX / 2, (top - bottom) + spanY / 2);
    centre_ = world_.center();
    fitted_ = true;
    fitScale();
}

// The fitted section of the world at the map's size; a section zoomed or panned to stays as it is.
void MeshMap::fitScale() {
    if (world_.isEmpty() || !fitted_) return;
    const double w = std::max(width() - 2 * inset, 1);
    const double h = std::max(height() - 2 * inset, 1);
    scale_ = std::min(w / world_.width(), h / world_.height());
}

void MeshMap::zoomAt(QPointF point, double factor) {
    const double scale = std::clamp(scale_ * factor, smallestScale, largestScale);
    // The metres under point before and after are the same.
    const QPointF fromMiddle = point - QPointF(width() / 2.0, height() / 2.0);
    const QPointF under(centre_.x() + fromMiddle.x() / scale_, centre_.y() - fromMiddle.y() / scale_);
    scale_ = scale;
    centre_ = QPointF(under.x() - fromMiddle.x() / scale_, under.y() + fromMiddle.y() / scale_);
    fitted_ = false;
    update();
}

void MeshMap::centreOn(uint32_t node) {
    const mesh::Position at = play_->mesh().air().position(node);
    centre_ = QPointF(at.x, at.y);
    highlighted_ = node;
    fitted_ = false;
    update();
}

std::optional<uint32_t> MeshMap::nodeNamed(const QString& text) const {
    if (!play_ || text.trimmed().isEmpty()) return std::nullopt;
    const QString sought = text.trimmed();
    std::optional<uint32_t> containing;
    for (uint32_t node = 0; node < play_->mesh().size(); ++node) {
        const QString name = QString::fromStdString(play_->mesh().node(node).name);
        if (name.compare(sought, Qt::CaseInsensitive) == 0) return node;
        if (!containing && name.contains(sought, Qt::CaseInsensitive)) containing = node;
    }
    return containing;
}

// North up, centre_ in the middle.
QPointF MeshMap::toScreen(const mesh::Position& at) const {
    return {width() / 2.0 + (at.x - centre_.x()) * scale_, height() / 2.0 - (at.y - centre_.y()) * scale_};
}

QPointF MeshMap::placeOf(uint32_t node) const { return toScreen(play_->mesh().air().position(node)); }

mesh::Position MeshMap::positionAt(QPointF point) const {
    // Whole metres, as a person places a node and as the file keeps it.
    return {std::round(centre_.x() + (point.x() - width() / 2.0) / scale_),
            std::round(centre_.y() - (point.y() - height() / 2.0) / scale_)};
}

bool MeshMap::crowded() const { return play_ && play_->mesh().size() > crowdedNodes; }

// Devices keep their size; among many nodes the others shrink, so that they stay apart.
double MeshMap::radiusOf(uint32_t node) const {
    if (!crowded() || play_->mesh().node(node).kind == mesh::NodeKind::Device) return symbolRadius;
    return crowdedRadius;
}

// Ranks matter in a crowd only: a smaller map names every node clear of every symbol.
int MeshMap::labelRank(uint32_t node) const {
    const mesh::Mesh& mesh = play_->mesh();
    if (!crowded()) return 0;
    if (node == highlighted_ || node == play_->focus()) return 0;
    if (mesh.node(node).kind == mesh::NodeKind::Device) return 1;
    return mesh.air().heard(play_->focus(), node) ? 2 : 3;
}

QRectF MeshMap::markOf(uint32_t node) const {
    const QPointF at = placeOf(node);
    const double mark = radiusOf(node) + focusPen;
    return {at.x() - mark, at.y() - mark, 2 * mark, 2 * mark};
}

std::optional<uint32_t> MeshMap::pointedNode() const { return dragging_ ? pressed_ : hovered_; }

QString MeshMap::nameOf(uint32_t node) const {
    const mesh::Mesh& mesh = play_->mesh();
    return QString::fromStdString(mesh.node(node).name) + (mesh.air().isOn(node) ? QString() : labTr(" (aus)"));
}

// The corners the scale bar and the pointed node's line keep for themselves, so that no name has
// to move when they appear.
QRectF MeshMap::scaleBarArea() const { return {8, height() - 30.0, scaleBarPixels + 60, 24}; }
QRectF MeshMap::readoutArea() const { return {8, 6, std::min(width() - 16.0, 360.0), 16}; }

std::vector<std::optional<QRectF>> MeshMap::labelBoxes() const {
    if (!play_) return {};
    const QFontMetricsF metrics(lab::font(labelPixels));
    std::vector<label_placement::Label> labels;
    for (uint32_t node = 0; node < play_->mesh().size(); ++node) {
        labels.push_back({toBox(markOf(node)), metrics.horizontalAdvance(nameOf(node)) + 2, metrics.height(), labelRank(node)});
    }
    const label_placement::Box area = toBox(QRectF(rect()));
    if (labels != placement_.labels || area != placement_.area) {
        const std::vector<label_placement::Box> corners{toBox(scaleBarArea()), toBox(readoutArea())};
        placement_ = {labels, area, label_placement::placeLabels(labels, corners, area, labelGap)};
    }
    std::vector<std::optional<QRectF>> result;
    for (const auto& placed : placement_.boxes) result.push_back(placed ? std::optional(toRect(*placed)) : std::nullopt);
    return result;
}

std::optional<uint32_t> MeshMap::nodeAt(QPointF point) const {
    if (!play_) return std::nullopt;
    for (uint32_t node = play_->mesh().size(); node-- > 0;) {
        const QPointF d = placeOf(node) - point;
        if (std::hypot(d.x(), d.y()) <= radiusOf(node) + 3) return node;
    }
    return std::nullopt;
}

MeshMap::Seen MeshMap::seen() const {
    const mesh::RadioLog& log = play_->mesh().log();
    Seen result{log.transmissions.size(), log.receptions.size(), false};
    const uint64_t now = play_->mesh().nowMs() * microsPerMs;
    for (auto t = log.transmissions.rbegin(); t != log.transmissions.rend() && !result.busy; ++t) {
        if (t->startMicros + markMs * microsPerMs + lookBackMicros < now) break;
        result.busy = t->endMicros + markMs * microsPerMs > now;
    }
    return result;
}

void MeshMap::refresh() {
    if (!play_) return;
    const Seen now = seen();
    if (now == painted_ && !now.busy) return;
    update();
}

void MeshMap::resizeEvent(QResizeEvent* event) {
    fitScale();
    QWidget::resizeEvent(event);
}

void MeshMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background);
    if (!play_) return;
    painter.setRenderHint(QPainter::Antialiasing);
    paintLinks(painter);
    paintRange(painter);
    paintPacket(painter);
    paintAir(painter);
    paintNodes(painter);
    paintLabels(painter);
    paintScaleBar(painter);
    paintReadout(painter);
    painted_ = seen();
}

void MeshMap::paintLinks(QPainter& painter) const {
    const mesh::Mesh& mesh = play_->mesh();
    const mesh::CentiDbm floor = mesh::sensitivity(mesh.radio());
    // Among many nodes every link is a haze: only the pointed node's, else the focused one's, show.
    const uint32_t shown = pointedNode().value_or(play_->focus());
    for (uint32_t a = 0; a < mesh.size(); ++a) {
        for (uint32_t b = a + 1; b < mesh.size(); ++b) {
            if (crowded() && a != shown && b != shown) continue;
            const auto power = mesh.air().heard(a, b);
            if (!power) continue;
            const double strength = std::clamp(double(*power - floor) / 100.0 / strongLinkDb, 0.0, 1.0);
            QColor colour = linkColour;
            colour.setAlphaF(0.25 + 0.75 * strength);
            painter.setPen(QPen(colour, 1 + 3 * strength));
            painter.drawLine(placeOf(a), placeOf(b));
        }
    }
}

void MeshMap::highlightPacket(const std::optional<mesh::PacketPath>& packet) {
    if (packet == packet_) return;
    packet_ = packet;
    update();
}

// The clicked packet's way, hop by hop: each copy's sender to every node that took it intact, and a
// thin dashed line to those that lost it, whatever the time.
void MeshMap::paintPacket(QPainter& painter) const {
    if (!packet_) return;
    const mesh::RadioLog& log = play_->mesh().log();
    for (uint32_t r : packet_->receptions) {
        if (r < log.receptions.firstKept() || r >= log.receptions.size()) continue;
        const mesh::Reception& reception = log.receptions[r];
        if (reception.transmission < log.transmissions.firstKept()) continue;
        const QPointF from = placeOf(log.transmissions[reception.transmission].node);
        const QPointF to = placeOf(reception.node);
        const bool intact = reception.outcome == mesh::Outcome::Received;
        painter.setPen(QPen(packetColour, intact ? 3 : 1.5, intact ? Qt::SolidLine : Qt::DashLine, Qt::RoundCap));
        painter.drawLine(from, to);
        if (!intact) continue;
        // An arrowhead at the receiver's symbol, pointing the way the packet went.
        const QPointF along = to - from;
        const double length = std::hypot(along.x(), along.y());
        if (length < 2 * symbolRadius) continue;
        const QPointF unit = along / length;
        const QPointF tip = to - unit * (radiusOf(reception.node) + 2);
        const QPointF side(-unit.y(), unit.x());
        painter.setBrush(packetColour);
        painter.drawPolygon(QPolygonF({tip, tip - unit * 9 + side * 5, tip - unit * 9 - side * 5}));
    }
}

// The sender is ringed while its packet is on the air; afterwards every node that was in range is
// marked by what became of the packet there, for markMs.
void MeshMap::paintAir(QPainter& painter) const {
    const mesh::RadioLog& log = play_->mesh().log();
    const uint64_t now = play_->mesh().nowMs() * microsPerMs;
    const uint64_t window = markMs * microsPerMs;
    for (auto t = log.transmissions.rbegin(); t != log.transmissions.rend(); ++t) {
        if (t->startMicros + window + lookBackMicros < now) break;
        if (t->startMicros <= now && now < t->endMicros) {
            painter.setPen(QPen(sendingColour, 3));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(placeOf(t->node), radiusOf(t->node) + 6, radiusOf(t->node) + 6);
        }
    }
    for (auto r = log.receptions.rbegin(); r != log.receptions.rend(); ++r) {
        if (r->atMicros + window < now) break;
        if (r->atMicros > now) continue;
        const QPointF from = placeOf(r->from);
        const QPointF to = placeOf(r->node);
        const QColor colour = outcomeColour(r->outcome, r->fresh);
        painter.setPen(QPen(colour, 2, Qt::DashLine));
        painter.drawLine(from, to);
        if (r->outcome == mesh::Outcome::Received) {
            painter.setPen(QPen(colour, 3));
            painter.drawEllipse(to, radiusOf(r->node) + 4, radiusOf(r->node) + 4);
        } else {
            const double x = radiusOf(r->node) + 4;
            painter.setPen(QPen(colour, 3));
            painter.drawLine(to + QPointF(-x, -x), to + QPointF(x, x));
            painter.drawLine(to + QPointF(-x, x), to + QPointF(x, -x));
        }
    }
}

void MeshMap::paintNodes(QPainter& painter) const {
    const mesh::Mesh& mesh = play_->mesh();
    for (uint32_t node = 0; node < mesh.size(); ++node) {
        const bool on = mesh.air().isOn(node);
        const bool focused = node == play_->focus();
        painter.setPen(QPen(focused ? focusColour : on ? nodeColour : offColour, focused ? 3 : 1.5,
                            on ? Qt::SolidLine : Qt::DashLine));
        painter.setBrush(on ? QColor(60, 60, 60) : background);
        painter.drawPath(nodeSymbol(mesh.node(node).kind, placeOf(node), radiusOf(node)));
    }
    if (highlighted_ && *highlighted_ < mesh.size()) {
        painter.setPen(QPen(soughtColour, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(placeOf(*highlighted_), radiusOf(*highlighted_) + 10, radiusOf(*highlighted_) + 10);
    }
}

// Every name where it found room; the pointed node's, when it found none, below its symbol on a
// backing of its own, above everything else.
void MeshMap::paintLabels(QPainter& painter) const {
    painter.setFont(lab::font(labelPixels));
    const std::vector<std::optional<QRectF>> boxes = labelBoxes();
    for (uint32_t node = 0; node < boxes.size(); ++node) {
        if (!boxes[node]) continue;
        // A device's name may lie over lesser symbols in a crowd: on a backing, it stays readable.
        if (crowded()) painter.fillRect(*boxes[node], QColor(0, 0, 0, 190));
        painter.setPen(play_->mesh().air().isOn(node) ? nodeColour : offColour);
        painter.drawText(*boxes[node], Qt::AlignCenter, nameOf(node));
    }
    const std::optional<uint32_t> pointed = pointedNode();
    if (!pointed || boxes[*pointed]) return;
    const QFontMetricsF metrics(painter.font());
    const label_placement::Label label{toBox(markOf(*pointed)), metrics.horizontalAdvance(nameOf(*pointed)) + 8,
                                       metrics.height() + 2};
    QRectF shown = toRect(label_placement::labelBox(label, label_placement::Spot::Below, labelGap));
    shown.moveLeft(std::clamp(shown.left(), 0.0, std::max(width() - shown.width(), 0.0)));
    shown.moveTop(std::min(shown.top(), height() - shown.height()));
    painter.setPen(nodeColour);
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(shown, 3, 3);
    painter.drawText(shown, Qt::AlignCenter, nameOf(*pointed));
}

// How far a node's packets carry: where they fall to the sensitivity of a receiver on its spreading
// factor (another spreading factor does not hear it at all).
double MeshMap::rangeOf(uint32_t node) const {
    const mesh::RadioSettings& radio = play_->mesh().air().radioOf(node);
    return mesh::rangeMetres(radio, mesh::sensitivity(radio));
}

void MeshMap::paintRange(QPainter& painter) const {
    const std::optional<uint32_t> pointed = pointedNode();
    if (!pointed || !play_->mesh().air().isOn(*pointed)) return;
    const double radius = rangeOf(*pointed) * scale_;
    painter.setPen(QPen(rangeColour, 1.5, Qt::DashLine));
    painter.setBrush(QColor(rangeColour.red(), rangeColour.green(), rangeColour.blue(), 24));
    painter.drawEllipse(placeOf(*pointed), radius, radius);
}

// The longest round length that fits the bar's room, always shown.
void MeshMap::paintScaleBar(QPainter& painter) const {
    const double metres = map_scale::roundLength(scaleBarPixels / scale_);
    const double length = metres * scale_;
    const QRectF area = scaleBarArea();
    const double y = area.bottom() - 4;
    painter.setPen(QPen(nodeColour, 1.5));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.left() + length, y));
    for (double x : {area.left(), area.left() + length}) painter.drawLine(QPointF(x, y - 5), QPointF(x, y));
    painter.setFont(lab::font(labelPixels));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), y - 6 - area.top()), Qt::AlignLeft | Qt::AlignBottom,
                     QString::fromStdString(map_scale::lengthText(metres)));
}

// The pointed node's name, place in metres (x east, y north, as the file writes it) and range; below,
// on a backing of its own (the names keep out of the first line's corner only), its traffic and share
// of the duty cycle, when the mesh has them.
void MeshMap::paintReadout(QPainter& painter) const {
    const std::optional<uint32_t> pointed = pointedNode();
    if (!pointed) return;
    const mesh::Air& air = play_->mesh().air();
    const mesh::Position at = air.position(*pointed);
    QString text = QStringLiteral("%1: x %2 m \u00b7 y %3 m").arg(nameOf(*pointed)).arg(at.x, 0, 'f', 0).arg(at.y, 0, 'f', 0);
    if (air.isOn(*pointed)) {
        const bool shadowed = air.rules().shadowingSigmaCentiDb > 0;
        text += labTr(" \u00b7 Reichweite%1 %2")
                    .arg(shadowed ? labTr(" im Mittel") : QString())
                    .arg(QString::fromStdString(map_scale::lengthText(rangeOf(*pointed))));
    }
    painter.setFont(lab::font(labelPixels));
    painter.setPen(focusColour);
    const QRectF first = readoutArea();
    painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, int(first.width())));
    const QString channel = QString::fromStdString(channelReadout(play_->mesh(), *pointed)).mid(3);  // less " · "
    if (channel.isEmpty()) return;
    const QRectF second(first.left(), first.bottom(), std::max(width() - 2 * first.left(), 0.0), first.height());
    const QString shown = painter.fontMetrics().elidedText(channel, Qt::ElideRight, int(second.width()));
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(second.left() - 3, second.top(), painter.fontMetrics().horizontalAdvance(shown) + 6,
                                   second.height()), 3, 3);
    painter.setPen(focusColour);
    painter.drawText(second, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void MeshMap::mousePressEvent(QMouseEvent* event) {
    const std::optional<uint32_t> node = nodeAt(event->position());
    if (!node) {
        // A drag on empty ground moves the view; a drag on a node moves the node.
        if (event->button() != Qt::LeftButton) return;
        panning_ = true;
        pressedAt_ = event->position();
        panCentre_ = centre_;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (event->button() == Qt::RightButton) {
        emit switchRequested(*node);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    pressed_ = node;
    pressedAt_ = event->position();
    dragging_ = false;
}

void MeshMap::mouseMoveEvent(QMouseEvent* event) {
    if (panning_) {
        const QPointF d = event->position() - pressedAt_;
        centre_ = QPointF(panCentre_.x() - d.x() / scale_, panCentre_.y() + d.y() / scale_);
        fitted_ = false;
        update();
        return;
    }
    if (!pressed_) {
        const std::optional<uint32_t> under = nodeAt(event->position());
        if (under != hovered_) {
            hovered_ = under;
            update();
        }
        return;
    }
    const QPointF d = event->position() - pressedAt_;
    if (!dragging_ && std::hypot(d.x(), d.y()) < dragStartPixels) return;
    if (!dragging_) {
        dragging_ = true;
        emit dragStarted(*pressed_);
    }
    emit nodeDragged(*pressed_, positionAt(event->position()));
    update();
}

void MeshMap::mouseReleaseEvent(QMouseEvent* event) {
    if (panning_) {
        panning_ = false;
        unsetCursor();
        return;
    }
    if (!pressed_) return;
    const uint32_t node = *pressed_;
    pressed_.reset();
    if (!dragging_) {
        emit nodeChosen(node);
        return;
    }
    dragging_ = false;
    hovered_ = node;  // still under the mouse
    emit nodeDropped(node, positionAt(event->position()));
    update();
}

// One notch (120) zooms by a fifth, about the pointer.
void MeshMap::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y();
    if (notches == 0) return event->ignore();
    zoomAt(event->position(), std::pow(2.0, notches / 480.0));
    event->accept();
}

void MeshMap::leaveEvent(QEvent* event) {
    hovered_.reset();
    update();
    QWidget::leaveEvent(event);
}
