#pragma once

#include <QScrollArea>

#include <QPoint>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/oled/PanelLook.h"

class NodeView;
class QGridLayout;

namespace scenario {
class MeshPlay;
}

// Every device of a mesh side by side, in the number of columns that gives each the largest whole
// factor in the space there is; when even the display's own size does not fit them all, as many
// columns as fit across at that size, and the rows scroll.
class NodeGrid : public QScrollArea {
    Q_OBJECT
public:
    explicit NodeGrid(scenario::MeshPlay& play, QWidget* parent = nullptr);

    // Brings each device up to the mesh's time, draws it and shows its frame; the device the keys go
    // to is framed.
    void showMesh(scenario::MeshPlay& play);
    // A view for each device of play (a mesh restarted from a changed file may have others).
    void showDevicesOf(scenario::MeshPlay& play);
    void setView(int requestedZoom, bool grid);
    // Every device's view takes the aids, also those of a mesh restarted later.
    void setAids(const PanelAids& aids);

    const std::vector<uint32_t>& nodes() const { return nodes_; }
    NodeView* view(uint32_t node) const;
    int columns() const { return columns_; }
    // The device whose display the pointer is over, and the pixel there.
    std::optional<std::pair<uint32_t, QPoint>> hoveredPixel() const;

signals:
    void nodeChosen(uint32_t node);
    void pointerChanged();
    // A device's frame, or the empty grid of a mesh without devices, was painted on the screen.
    void painted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void arrange(int columns);
    int columnsFor(QSize room) const;

    std::vector<uint32_t> nodes_;
    std::vector<NodeView*> views_;
    QGridLayout* layout_;
    int columns_ = 0;
    PanelAids aids_;
};
