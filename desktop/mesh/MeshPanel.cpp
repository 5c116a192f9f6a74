#include "desktop/mesh/MeshPanel.h"

#include "desktop/kit/Language.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/mesh/MeshMap.h"
#include "desktop/mesh/NodeGrid.h"
#include "desktop/mesh/PacketDetails.h"
#include "mesh/PacketPath.h"
#include "desktop/mesh/RadioTimeline.h"
#include "desktop/mesh/RowScroller.h"
#include "scenario/play/MeshPlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString packetHint() { return labTr("Klick auf einen Balken im Funkverlauf zeigt das Paket."); }
constexpr int leastTimelineHeight = RadioTimeline::axisHeight + 4 * RadioTimeline::rowHeight;

}  // namespace

MeshPanel::MeshPanel(scenario::MeshPlay& play, QWidget* parent)
    : QWidget(parent), play_(&play), grid_(new NodeGrid(play)), map_(new MeshMap), timeline_(new RadioTimeline),
      follow_(new LabButton(labTr("Folgen"))), packet_(new QLabel(packetHint())) {
    map_->setPlay(play_);
    timeline_->setPlay(play_);
    connect(timeline_, &RadioTimeline::transmissionChosen, this, &MeshPanel::showPacket);
    follow_->setCheckbox(true);
    follow_->setChecked(true);
    follow_->setToolTip(labTr("Den neuesten Moment im Blick behalten; Verschieben schaltet es aus"));
    connect(follow_, &QAbstractButton::clicked, timeline_, &RadioTimeline::setFollowing);
    connect(timeline_, &RadioTimeline::followingChanged, follow_, &QAbstractButton::setChecked);
    packet_->setWordWrap(true);
    packet_->setFont(lab::font(11));

    auto* radio = new QWidget;
    auto* radioLayout = new QVBoxLayout(radio);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    radioLayout->addWidget(labCaption(labTr("KARTE")));
    // Of the room the map and a large mesh's timeline share, the map keeps two thirds; the timeline scrolls.
    radioLayout->addWidget(map_, 2);
    radioLayout->addWidget(labRow({labCaption(labTr("FUNKVERLAUF")), follow_}));
    radioLayout->addWidget(new RowScroller(timeline_, leastTimelineHeight), 1);
    radioLayout->addWidget(packet_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // A mesh of many nodes needs the map more than its few devices need room.
    const bool crowded = play.mesh().size() > MeshMap::crowdedNodes;
    layout->addWidget(grid_, crowded ? 2 : 3);
    layout->addWidget(radio, crowded ? 3 : 2);
}

void MeshPanel::refresh() {
    grid_->showMesh(*play_);
    map_->refresh();
    timeline_->refresh();
    if (shownPacket_) showPacket(*shownPacket_);
}

void MeshPanel::nodesChanged() {
    map_->update();
    timeline_->update();
}

void MeshPanel::forgetPlay() {
    map_->setPlay(nullptr);
    timeline_->setPlay(nullptr);
    shownPacket_.reset();
    packet_->setText(packetHint());
    timeline_->highlightPacket(std::nullopt);
}

void MeshPanel::showPlay(scenario::MeshPlay& play) {
    play_ = &play;
    map_->setPlay(play_);
    timeline_->setPlay(play_);
}

void MeshPanel::showPacket(uint32_t transmission) {
    shownPacket_ = transmission;
    packet_->setText(packetDetails(play_->mesh().log(), play_->names(), transmission, play_->mesh().nowMs() * 1000));
    // Its other hops and receptions, which may still be to come.
    const mesh::PacketPath path = mesh::packetPath(play_->mesh().log(), transmission);
    timeline_->highlightPacket(path);
    map_->highlightPacket(path);
}
