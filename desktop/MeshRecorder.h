#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "desktop/RecordingFiles.h"
#include "scenario/SessionRecording.h"

class QLabel;
class QWidget;

// The mesh window's "Aufnahme": a mesh scenario file that --run replays exactly. The window starts
// the mesh afresh and hands over its `mesh:` section; then every input is a step at its simulated
// time (keys, events and page jumps on the device that has the keys, `on:` when another gets them,
// `move` and `switch-off`/`switch-on` from the map) and time passes in whole scenario ticks. Stopping
// takes a snapshot of every device and saves the file with its pictures, as the single window's
// recording does; until then the steps so far are kept in an autosave.
class MeshRecorder : public QObject {
    Q_OBJECT
public:
    // pass moves the whole mesh on by ms.
    MeshRecorder(QWidget* window, std::function<void(uint32_t)> pass, QObject* parent);
    ~MeshRecorder() override;

    bool active() const { return recording_ != nullptr; }
    QLabel* indicator() const { return indicator_; }
    const QString& autosavePath() const { return autosave_; }
    // Saves there when the recording stops, without asking.
    void setTarget(const QString& path) { target_ = path; }

    void start(const std::string& meshSection, const scenario::RecordedStart& start);
    // Time runs on to the next instant a step may be taken at (a key's spacing); call before taking
    // a picture or a step.
    void catchUp();
    // Hands ms of elapsed time to the mesh: at once normally, in whole ticks while recording.
    void advance(uint32_t ms);
    // A step at the present (after catchUp): an action on the device with the keys, or a mesh step.
    void action(const scenario::Action& action);
    void step(const std::string& text);
    void snapshot(const std::string& name, const uint8_t* frame);
    // Stops and saves: to the target, or where the window-modal dialog says.
    void stop();
    // The window is closing: with a target the recording is saved there; otherwise the autosave stays.
    void finish();
    bool save(const QString& path);

signals:
    void activeChanged(bool active);
    void failed(const QString& message);
    void notice(const QString& message);

private:
    void passTicks(uint32_t ticks);
    void writeAutosave();
    void showElapsed();

    QWidget* window_;
    std::function<void(uint32_t)> pass_;
    QPointer<QLabel> indicator_;
    QString target_;
    QString autosave_;
    std::unique_ptr<scenario::SessionRecording> recording_;
    RecordedPictures pictures_;
    std::unique_ptr<scenario::SessionRecording> stopped_;
    RecordedPictures stoppedPictures_;
    uint64_t stoppedMs_ = 0;
    std::set<std::string> made_;
    uint64_t elapsedMs_ = 0;
    uint32_t carryMs_ = 0;
};
