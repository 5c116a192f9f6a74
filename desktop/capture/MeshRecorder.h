#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "desktop/capture/Recorder.h"
#include "scenario/Action.h"

class QWidget;

// The mesh window's "Aufnahme": a mesh scenario file that --run replays exactly. The window starts
// the mesh afresh and hands over its `mesh:` section; then every input is a step at its simulated
// time (keys, events and page jumps on the device that has the keys, `on:` when another gets them,
// `move` and `switch-off`/`switch-on` from the map), counted in the whole scenario ticks the window
// hands its mesh while steps are kept. The window takes a snapshot of every device before it stops
// the recording.
class MeshRecorder : public Recorder {
    Q_OBJECT
public:
    MeshRecorder(QWidget* window, QObject* parent);

    // A recording begins the kept session anew as well.
    void start(const std::string& meshSection, const scenario::RecordedStart& start);
    // Live reload: the session from the mesh as it starts now (kept in autosavePath, when given).
    void keepSession(const std::string& meshSection, const scenario::RecordedStart& start, const QString& autosavePath = {});
    // A step at the present, once the window ran the mesh on by untilReady(): an action on the device
    // with the keys, or a mesh step.
    void action(const scenario::Action& action);
    void step(const std::string& text);
    void snapshot(const std::string& name, const uint8_t* frame);

private:
    // An input at the present: noted when steps are kept.
    void record(const std::function<void(scenario::SessionRecording&, uint64_t ms)>& step);
};
