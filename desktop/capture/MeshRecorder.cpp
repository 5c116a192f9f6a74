#include "desktop/capture/MeshRecorder.h"

namespace {

constexpr uint32_t tickMs = scenario::SessionRecording::tickMs;

}  // namespace

MeshRecorder::MeshRecorder(QWidget* window, std::function<void(uint32_t)> pass, QObject* parent)
    : Recorder(window, QStringLiteral("varnel-mesh"), parent), pass_(std::move(pass)) {}

void MeshRecorder::start(const std::string& meshSection, const scenario::RecordedStart& start) {
    auto recording = std::make_unique<scenario::SessionRecording>(std::string(), start);
    recording->setMeshSection(meshSection);
    begin(std::move(recording));
}

void MeshRecorder::advance(uint32_t ms) {
    if (!active()) {
        pass_(ms);
        return;
    }
    advanceInTicks(ms);
}

void MeshRecorder::passTick() { pass_(tickMs); }

void MeshRecorder::catchUp() {
    if (active()) runUntil(recordingReadyAt());
}

void MeshRecorder::action(const scenario::Action& action) {
    if (!active()) return;
    catchUp();
    recording_->action(recordingMs(), action);
    writeAutosave();
}

void MeshRecorder::step(const std::string& text) {
    if (!active()) return;
    catchUp();
    recording_->step(recordingMs(), text);
    writeAutosave();
}

void MeshRecorder::snapshot(const std::string& name, const uint8_t* frame) {
    if (active()) keepPicture(name, frame);
}
