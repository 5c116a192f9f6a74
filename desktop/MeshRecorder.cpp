#include "desktop/MeshRecorder.h"

#include "desktop/SaveDialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t tickMs = scenario::SessionRecording::tickMs;

QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

}  // namespace

MeshRecorder::MeshRecorder(QWidget* window, std::function<void(uint32_t)> pass, QObject* parent)
    : QObject(parent), window_(window), pass_(std::move(pass)), indicator_(recordingIndicator()) {}

MeshRecorder::~MeshRecorder() {
    if (indicator_ && !indicator_->parent()) delete indicator_;
}

void MeshRecorder::start(const std::string& meshSection, const scenario::RecordedStart& start) {
    recording_ = std::make_unique<scenario::SessionRecording>(std::string(), start);
    recording_->setMeshSection(meshSection);
    pictures_.clear();
    made_.clear();
    elapsedMs_ = 0;
    carryMs_ = 0;
    autosave_ = (target_.isEmpty() ? QDir::temp().filePath(QStringLiteral("varnel-mesh-%1.yaml").arg(stamp())) : target_) +
                QStringLiteral(".autosave");
    indicator_->setToolTip(QStringLiteral("Zwischenstand: %1").arg(autosave_));
    std::fprintf(stderr, "Aufnahme l\u00e4uft; Zwischenstand: %s\n", autosave_.toLocal8Bit().constData());
    writeAutosave();
    showElapsed();
    indicator_->show();
    emit activeChanged(true);
}

void MeshRecorder::advance(uint32_t ms) {
    if (!active()) {
        pass_(ms);
        return;
    }
    carryMs_ += ms;
    const uint32_t ticks = carryMs_ / tickMs;
    carryMs_ -= ticks * tickMs;
    passTicks(ticks);
}

void MeshRecorder::passTicks(uint32_t ticks) {
    if (ticks == 0) return;
    for (uint32_t i = 0; i < ticks; ++i) pass_(tickMs);
    elapsedMs_ += uint64_t(ticks) * tickMs;
    showElapsed();
}

void MeshRecorder::catchUp() {
    // Times are whole ticks, so the difference is too.
    if (active() && recording_->readyAt() > elapsedMs_) passTicks(uint32_t((recording_->readyAt() - elapsedMs_) / tickMs));
}

void MeshRecorder::action(const scenario::Action& action) {
    if (!active()) return;
    catchUp();
    recording_->action(elapsedMs_, action);
    writeAutosave();
}

void MeshRecorder::step(const std::string& text) {
    if (!active()) return;
    catchUp();
    recording_->step(elapsedMs_, text);
    writeAutosave();
}

void MeshRecorder::snapshot(const std::string& name, const uint8_t* frame) {
    if (!active()) return;
    RecordedFrame copy;
    std::copy(frame, frame + copy.size(), copy.begin());
    pictures_.emplace_back(name, copy);
    recording_->snapshot(elapsedMs_, name);
}

void MeshRecorder::stop() {
    if (!active()) return;
    stoppedMs_ = elapsedMs_;
    stoppedPictures_ = std::move(pictures_);
    pictures_.clear();
    stopped_ = std::move(recording_);
    indicator_->hide();
    emit activeChanged(false);
    if (!target_.isEmpty()) {
        save(target_);
        return;
    }
    openSaveDialog(window_, QStringLiteral("varnel-mesh-%1.yaml").arg(stamp()), [this](const QString& path) { save(path); });
}

void MeshRecorder::finish() {
    if (!active()) return;
    if (!target_.isEmpty()) {
        stop();
        return;
    }
    recording_.reset();
    std::fprintf(stderr, "Aufnahme nicht gespeichert; Zwischenstand: %s\n", autosave_.toLocal8Bit().constData());
}

bool MeshRecorder::save(const QString& path) {
    if (!stopped_) return false;
    QStringList renamed;
    if (!writeRecording(path, *stopped_, stoppedMs_, stoppedPictures_, made_, renamed)) {
        emit failed(QStringLiteral("SIMULATION: Aufnahme nicht gespeichert: %1 (Zwischenstand: %2)").arg(path, autosave_));
        return false;
    }
    QFile::remove(autosave_);
    if (!renamed.isEmpty())
        emit notice(QStringLiteral("SIMULATION: Aufnahme gespeichert; vorhandene Schnappsch\u00fcsse bleiben, neue hei\u00dfen: %1")
                        .arg(renamed.join(QStringLiteral(", "))));
    return true;
}

void MeshRecorder::writeAutosave() {
    if (!writeRecordingText(autosave_, recording_->yaml(elapsedMs_)))
        emit failed(QStringLiteral("SIMULATION: Zwischenstand nicht gespeichert: %1").arg(autosave_));
}

void MeshRecorder::showElapsed() {
    indicator_->setText(recordingIndicatorText(elapsedMs_));
}
