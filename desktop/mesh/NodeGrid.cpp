#include "desktop/mesh/NodeGrid.h"

#include "desktop/mesh/NodeView.h"
#include "desktop/oled/PanelGeometry.h"
#include "scenario/play/MeshPlay.h"
#include "simulator/Simulator.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int spacing = 4;

}  // namespace

NodeGrid::NodeGrid(scenario::MeshPlay& play, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the keys belong to the device with the focus, not to scrolling
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto* devices = new QWidget;
    layout_ = new QGridLayout(devices);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    setWidget(devices);
    showDevicesOf(play);
}

void NodeGrid::showDevicesOf(scenario::MeshPlay& play) {
    for (NodeView* view : views_) delete view;
    views_.clear();
    columns_ = 0;
    nodes_ = play.devices();
    for (uint32_t node : nodes_) {
        auto* view = new NodeView(QString::fromStdString(play.mesh().node(node).name), widget());
        connect(view, &NodeView::chosen, this, [this, node] { emit nodeChosen(node); });
        connect(view, &NodeView::pointerChanged, this, &NodeGrid::pointerChanged);
        view->setAids(aids_);
        connect(view, &NodeView::painted, this, &NodeGrid::painted);
        views_.push_back(view);
    }
    arrange(int(std::min<size_t>(views_.size(), 2)));
    if (isVisible()) arrange(columnsFor(maximumViewportSize()));
}

bool NodeGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint && views_.empty()) emit painted();
    return QScrollArea::viewportEvent(event);
}

std::optional<std::pair<uint32_t, QPoint>> NodeGrid::hoveredPixel() const {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (const std::optional<QPoint> pixel = views_[i]->hovered()) return std::pair(nodes_[i], *pixel);
    }
    return std::nullopt;
}

NodeView* NodeGrid::view(uint32_t node) const {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i] == node) return views_[i];
    }
    return nullptr;
}

void NodeGrid::showMesh(scenario::MeshPlay& play) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        Simulator& device = play.device(nodes_[i]);
        device.render();
        views_[i]->showFrame(device.buffer());
        views_[i]->setFocused(nodes_[i] == play.focus());
    }
}

void NodeGrid::setAids(const PanelAids& aids) {
    aids_ = aids;
    for (NodeView* view : views_) view->setAids(aids);
}

void NodeGrid::setView(int requestedZoom, bool grid) {
    for (NodeView* view : views_) view->setView(requestedZoom, grid);
}

void NodeGrid::arrange(int columns) {
    if (columns == columns_) return;
    columns_ = columns;
    for (NodeView* view : views_) layout_->removeWidget(view);
    for (size_t i = 0; i < views_.size(); ++i) layout_->addWidget(views_[i], int(i) / columns, int(i) % columns);
}

// The column count whose cells give the largest factor; fewer columns win a tie, so that a wide
// window does not leave the devices small in one long row.
int NodeGrid::columnsFor(QSize room) const {
    const int count = int(views_.size());
    int best = 0;
    int bestZoom = 0;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double width = double(room.width()) / columns;
        const double height = double(room.height()) / rows - NodeView::titleHeight;
        const bool fits = width - 2 * NodeView::margin >= 128 && height - 2 * NodeView::margin >= 64;
        const int zoom = fits ? display_zoom::effectiveZoom(width, height, 0, NodeView::margin) : 0;
        if (zoom > bestZoom) {
            bestZoom = zoom;
            best = columns;
        }
    }
    if (best > 0) return best;
    // Not all of them fit even at the display's own size: as many across as fit beside the scroll bar.
    const int across = (room.width() - verticalScrollBar()->sizeHint().width() + spacing) /
                       (128 + 2 * NodeView::margin + spacing);
    return std::clamp(across, 1, std::max(count, 1));
}

void NodeGrid::resizeEvent(QResizeEvent* event) {
    arrange(columnsFor(maximumViewportSize()));
    QScrollArea::resizeEvent(event);
}
