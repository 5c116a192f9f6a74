#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "mesh/LabelPlacement.h"
#include "mesh/PacketPath.h"
#include "mesh/Air.h"

namespace scenario {
class MeshPlay;
}

// The map of a mesh: nodes at their positions (device a square, relay a triangle, bot a diamond,
// each named where its name finds room), links in range drawn by their strength, a scale bar, and
// the air as it is now: a sender ringed for its airtime, then its receivers marked by outcome for a
// moment. The node under the mouse shows its range, its place in metres and, when its name found
// no room, its name. A node dragged to another place, a right click and a click on a node are
// signalled; the window moves it, switches it off or on, or gives a device the keys. The map keeps
// its section of the world until asked to fit the nodes again, so that a drop moves one node only;
// the wheel zooms around the pointer and a drag on empty ground pans, for a mesh of hundreds.
class MeshMap : public QWidget {
    Q_OBJECT
public:
    // How long a reception stays marked after its packet has ended.
    static constexpr uint64_t markMs = 1500;
    // Above this many nodes the map is crowded: relays and bots shrink, only the pointed node's links
    // show, and names choose their spots by rank.
    static constexpr uint32_t crowdedNodes = 64;

    explicit MeshMap(QWidget* parent = nullptr);

    // The mesh to show; the map reads it while painting.
    void setPlay(const scenario::MeshPlay* play);
    // Repaints when the air or the nodes changed since the last paint, or something is on the air.
    void refresh();
    // Shows every node again, with room around them.
    void fit();
    // The view grows by factor around point, which keeps the place under it (the wheel).
    void zoomAt(QPointF point, double factor);
    // The node in the middle of the map, marked until another is sought (the search field).
    void centreOn(uint32_t node);
    std::optional<uint32_t> highlighted() const { return highlighted_; }
    // The node of this name (any letter case), else the first whose name contains text.
    std::optional<uint32_t> nodeNamed(const QString& text) const;
    // The packet whose way is drawn hop by hop (the one clicked on the timeline), or none.
    void highlightPacket(const std::optional<mesh::PacketPath>& packet);
    const std::optional<mesh::PacketPath>& highlightedPacket() const { return packet_; }
    // Pixels per metre.
    double scale() const { return scale_; }

    // Where a node is drawn, and the node drawn at a point.
    QPointF placeOf(uint32_t node) const;
    std::optional<uint32_t> nodeAt(QPointF point) const;
    mesh::Position positionAt(QPointF point) const;
    // Where each node's name is written; nothing for a name that found no room (shown on hover).
    std::vector<std::optional<QRectF>> labelBoxes() const;
    // The box a node's symbol covers, which no name may cover.
    QRectF markOf(uint32_t node) const;
    // The node whose range, place and name are shown: the one dragged, else the one under the mouse.
    std::optional<uint32_t> pointedNode() const;

signals:
    void nodeChosen(uint32_t node);
    void dragStarted(uint32_t node);
    void nodeDragged(uint32_t node, mesh::Position to);
    void nodeDropped(uint32_t node, mesh::Position to);
    void switchRequested(uint32_t node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Seen {
        size_t transmissions = 0;
        size_t receptions = 0;
        bool busy = false;  // something on the air or marked
        bool operator==(const Seen&) const = default;
    };

    void fitWorld();
    void fitScale();
    QPointF toScreen(const mesh::Position& at) const;
    bool crowded() const;
    double radiusOf(uint32_t node) const;
    // The order the names choose their spots in, in a crowd: the sought or focused node, devices, its neighbours.
    int labelRank(uint32_t node) const;
    Seen seen() const;
    QString nameOf(uint32_t node) const;
    double rangeOf(uint32_t node) const;
    QRectF scaleBarArea() const;
    QRectF readoutArea() const;
    void paintLinks(QPainter& painter) const;
    void paintRange(QPainter& painter) const;
    void paintAir(QPainter& painter) const;
    void paintPacket(QPainter& painter) const;
    void paintNodes(QPainter& painter) const;
    void paintLabels(QPainter& painter) const;
    void paintScaleBar(QPainter& painter) const;
    void paintReadout(QPainter& painter) const;

    const scenario::MeshPlay* play_ = nullptr;
    QRectF world_;   // metres fitted, x east, y north
    QPointF centre_;  // metres at the map's middle
    double scale_ = 1;  // pixels per metre
    bool fitted_ = true;  // the fitted section follows the map's size; a zoom or pan keeps its own
    std::optional<uint32_t> highlighted_;
    std::optional<mesh::PacketPath> packet_;
    bool panning_ = false;
    QPointF panCentre_;
    Seen painted_;
    std::optional<uint32_t> pressed_;
    std::optional<uint32_t> hovered_;
    bool dragging_ = false;
    QPointF pressedAt_;
    // The last placement and what it was worked out for: a paint without a change reuses it.
    struct Placement {
        std::vector<label_placement::Label> labels;
        label_placement::Box area;
        std::vector<std::optional<label_placement::Box>> boxes;
    };
    mutable Placement placement_;
};
