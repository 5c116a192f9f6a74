#pragma once

#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "mesh/PacketPath.h"

namespace scenario {
class MeshPlay;
}

// The radio log as it grows, as in the report: one row per node, each transmission a bar of its
// airtime (dark: sent, light: forwarded), each reception a mark at its end coloured by outcome. A
// click on a bar names the transmission; the bar nearest the mouse wins within a hand's width.
// The wheel (also with Ctrl) zooms time around the mouse, Shift+wheel and dragging pan, a double
// click returns to the last spanMs. While following, the present stays at the right edge, moving
// on a thirtieth of the span at a time; panning stops following.
class RadioTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 16;
    static constexpr int labelWidth = 90;
    static constexpr int axisHeight = 14;
    // The least width a bar answers a click over, even where it is drawn thinner.
    static constexpr double hitWidth = 6;

    explicit RadioTimeline(QWidget* parent = nullptr);

    // Shows play's mesh, following its present.
    void setPlay(const scenario::MeshPlay* play);
    // Repaints when the shown span moved, the log grew or a packet is on the air.
    void refresh();

    // The span of simulated time shown at first and after a double click.
    static constexpr uint64_t spanMs = 30000;
    // The simulated time at the left and right edge.
    uint64_t startMicros() const;
    uint64_t endMicros() const;
    bool following() const { return follow_; }
    void setFollowing(bool follow);
    // Shows spanMicros of simulated time ending at endMicros (kept within the run), not following.
    void showSpan(uint64_t endMicros, uint64_t spanMicros);
    // Zooms by factor (above 1: closer) keeping the moment at x where it is; while following, the
    // present stays at the right edge instead.
    void zoomAt(double x, double factor);
    // Moves the shown span by pixels to the left (earlier for a positive number), not following.
    void panBy(double pixels);

    // Where a transmission's bar is drawn; nothing when it is out of the shown span.
    std::optional<QRectF> barOf(uint32_t transmission) const;
    // The bar's area that answers a click: at least hitWidth wide around the drawn bar.
    std::optional<QRectF> hitAreaOf(uint32_t transmission) const;
    std::optional<uint32_t> transmissionAt(QPointF point) const;
    // The packet whose copies and receptions are framed in every row (the one clicked), or none.
    void highlightPacket(const std::optional<mesh::PacketPath>& packet);
    const std::optional<mesh::PacketPath>& highlightedPacket() const { return packet_; }

signals:
    void transmissionChosen(uint32_t transmission);
    void followingChanged(bool following);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Seen {
        uint64_t startMicros = 0;
        uint64_t endMicros = 0;
        size_t transmissions = 0;
        size_t receptions = 0;
        bool onAir = false;
        bool operator==(const Seen&) const = default;
    };

    Seen seen() const;
    double xOf(uint64_t micros) const;
    double plotWidth() const;
    // The right edge while following: the present rounded up to a thirtieth of the span.
    uint64_t presentEndMicros() const;
    void keepWithinRun();
    void paintPacket(QPainter& painter) const;

    const scenario::MeshPlay* play_ = nullptr;
    Seen painted_;
    uint64_t viewSpanMicros_ = spanMs * 1000;
    uint64_t viewEndMicros_ = spanMs * 1000;  // while not following
    bool follow_ = true;
    std::optional<QPointF> pressedAt_;
    double pannedTo_ = 0;  // the x of the last drag step
    bool dragging_ = false;
    std::optional<mesh::PacketPath> packet_;
};
