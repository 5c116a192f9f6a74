#include "desktop/capture/MeshRecorder.h"

MeshRecorder::MeshRecorder(QWidget* window, QObject* parent) : Recorder(window, QStringLiteral("varnel-mesh"), parent) {}

namespace {

std::unique_ptr<scenario::SessionRecording> meshRecording(const std::string& meshSection, const scenario::RecordedStart& start) {
    auto recording = std::make_unique<scenario::SessionRecording>(std::string(), start);
    recording->setMeshSection(meshSection);
    return recording;
}

}  // namespace

void MeshRecorder::start(const std::string& meshSection, const scenario::RecordedStart& start) {
    begin(meshRecording(meshSection, start));
    if (keepsSession()) keepSession(meshSection, start);
}

void MeshRecorder::keepSession(const std::string& meshSection, const scenario::RecordedStart& start,
                               const QString& autosavePath) {
    beginSession(meshRecording(meshSection, start), autosavePath);
}

void MeshRecorder::action(const scenario::Action& action) {
    record([&](scenario::SessionRecording& kept, uint64_t ms) { kept.action(ms, action); });
}

void MeshRecorder::step(const std::string& text) {
    record([&](scenario::SessionRecording& kept, uint64_t ms) { kept.step(ms, text); });
}

void MeshRecorder::record(const std::function<void(scenario::SessionRecording&, uint64_t ms)>& step) {
    emit input();
    if (keepsSteps()) note(step);
}

void MeshRecorder::snapshot(const std::string& name, const uint8_t* frame) {
    if (active()) keepPicture(name, frame);
}
