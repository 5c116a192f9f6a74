#include "desktop/capture/MeshRecorder.h"

namespace {

constexpr uint32_t tickMs = scenario::SessionRecording::tickMs;

}  // namespace

MeshRecorder::MeshRecorder(QWidget* window, std::function<void(uint32_t)> pass, QObject* parent)
    : Recorder(window, QStringLiteral("varnel-mesh"), parent), pass_(std::move(pass)) {}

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

void MeshRecorder::advance(uint32_t ms) {
    if (!active() && !keepsSession()) {
        pass_(ms);
        return;
    }
    advanceInTicks(ms);
}

void MeshRecorder::passTick() { pass_(tickMs); }

void MeshRecorder::catchUp() {
    if (active() || keepsSession()) runUntil(readyAt());
}

void MeshRecorder::action(const scenario::Action& action) {
    emit input();
    if (active() || keepsSession()) note([&](scenario::SessionRecording& kept, uint64_t ms) { kept.action(ms, action); });
}

void MeshRecorder::step(const std::string& text) {
    emit input();
    if (active() || keepsSession()) note([&](scenario::SessionRecording& kept, uint64_t ms) { kept.step(ms, text); });
}

void MeshRecorder::snapshot(const std::string& name, const uint8_t* frame) {
    if (active()) keepPicture(name, frame);
}
