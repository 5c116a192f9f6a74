#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

class LabButton;
class MeshMap;
class NodeGrid;
class QLabel;
class RadioTimeline;

namespace scenario {
class MeshPlay;
}

// A mesh as the mesh window and its replay show it: every device side by side, beside them the map,
// the radio timeline (following the present while "Folgen" is on) and the packet last clicked on
// it. The parts signal what the person did with them; the panel itself changes nothing of the mesh.
class MeshPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeshPanel(scenario::MeshPlay& play, QWidget* parent = nullptr);

    NodeGrid* grid() const { return grid_; }
    MeshMap* map() const { return map_; }
    RadioTimeline* timeline() const { return timeline_; }
    LabButton* follow() const { return follow_; }
    QLabel* packet() const { return packet_; }

    // Every device brought to the mesh's time and shown; the map, the timeline and the packet shown
    // where the air changed.
    void refresh();
    // The keys, a place or a switch changed: the map and the timeline are drawn again.
    void nodesChanged();
    // Before the mesh goes: nothing of it is shown any more, and no packet of its log.
    void forgetPlay();
    // A new mesh, from its start.
    void showPlay(scenario::MeshPlay& play);

private:
    void showPacket(uint32_t transmission);

    scenario::MeshPlay* play_;
    NodeGrid* grid_;
    MeshMap* map_;
    RadioTimeline* timeline_;
    LabButton* follow_;
    QLabel* packet_;
    std::optional<uint32_t> shownPacket_;
};
