#include "desktop/NodeGrid.h"

#include "desktop/NodeView.h"
#include "desktop/PanelGeometry.h"
#include "scenario/MeshPlay.h"
#include "simulator/Simulator.h"

#include <QGridLayout>
#include <QResizeEvent>

NodeGrid::NodeGrid(scenario::MeshPlay& play, QWidget* parent) : QWidget(parent), layout_(new QGridLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(4);
    showDevicesOf(play);
}

void NodeGrid::showDevicesOf(scenario::MeshPlay& play) {
    for (NodeView* view : views_) delete view;
    views_.clear();
    columns_ = 0;
    nodes_ = play.devices();
    for (uint32_t node : nodes_) {
        auto* view = new NodeView(QString::fromStdString(play.mesh().node(node).name), this);
        connect(view, &NodeView::chosen, this, [this, node] { emit nodeChosen(node); });
        views_.push_back(view);
    }
    arrange(int(std::min<size_t>(views_.size(), 2)));
    if (isVisible()) {
        QResizeEvent fit(size(), size());
        resizeEvent(&fit);
    }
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
void NodeGrid::resizeEvent(QResizeEvent* event) {
    const int count = int(views_.size());
    int best = 1;
    int bestZoom = 0;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const int zoom = display_zoom::effectiveZoom(double(event->size().width()) / columns,
                                       double(event->size().height()) / rows - NodeView::titleHeight, 0,
                                       NodeView::margin);
        if (zoom > bestZoom) {
            bestZoom = zoom;
            best = columns;
        }
    }
    arrange(best);
    QWidget::resizeEvent(event);
}
