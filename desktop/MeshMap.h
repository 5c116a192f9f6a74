#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "mesh/Air.h"

namespace scenario {
class MeshPlay;
}

// The map of a mesh: nodes at their positions (device a square, relay a triangle, bot a diamond,
// each named), links in range drawn by their strength, and the air as it is now: a sender ringed
// for its airtime, then its receivers marked by outcome for a moment. A node dragged to another
// place, a right click and a click on a node are signalled; the window moves it, switches it off or
// on, or gives a device the keys.
class MeshMap : public QWidget {
    Q_OBJECT
public:
    // How long a reception stays marked after its packet has ended.
    static constexpr uint64_t markMs = 1500;

    explicit MeshMap(QWidget* parent = nullptr);

    // The mesh to show; the map reads it while painting.
    void setPlay(const scenario::MeshPlay* play);
    // Repaints when the air or the nodes changed since the last paint, or something is on the air.
    void refresh();

    // Where a node is drawn, and the node drawn at a point.
    QPointF placeOf(uint32_t node) const;
    std::optional<uint32_t> nodeAt(QPointF point) const;
    mesh::Position positionAt(QPointF point) const;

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
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Seen {
        size_t transmissions = 0;
        size_t receptions = 0;
        bool busy = false;  // something on the air or marked
        bool operator==(const Seen&) const = default;
    };

    void fitWorld();
    Seen seen() const;
    void paintLinks(QPainter& painter) const;
    void paintAir(QPainter& painter) const;
    void paintNodes(QPainter& painter) const;

    const scenario::MeshPlay* play_ = nullptr;
    QRectF world_;   // metres shown, x east, y north
    double scale_ = 1;  // pixels per metre
    Seen painted_;
    std::optional<uint32_t> pressed_;
    bool dragging_ = false;
    QPointF pressedAt_;
};
