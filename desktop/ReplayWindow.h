#pragma once

#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>

#include "runner/SnapshotStore.h"
#include "scenario/play/Player.h"

class QLabel;
class QListWidget;
class MeshPanel;
class OLEDView;

// --replay FILE: plays a scenario at real speed on the OLED, the steps listed with the one playing
// highlighted; each step is shown as it ends and the next follows after the simulated time it took.
// A failing step stops the replay and shows its message. A mesh file shows every device side by side, the
// map and the radio timeline, as the mesh window does.
class ReplayWindow : public QWidget {
    Q_OBJECT
public:
    ReplayWindow(const std::string& file, const scenario::Scenario& scenario);
    ~ReplayWindow() override;

    QListWidget* steps() const { return steps_; }
    QLabel* message() const { return message_; }
    bool finished() const { return player_->finished(); }

private:
    void playNext();

    const scenario::Scenario& scenario_;
    QTemporaryDir output_;  // the pictures a comparison draws; the replay keeps none
    runner::SnapshotStore store_;
    std::unique_ptr<scenario::Player> player_;
    OLEDView* oled_ = nullptr;
    MeshPanel* panel_ = nullptr;
    QListWidget* steps_;
    QLabel* message_;
    int next_ = 0;
};
