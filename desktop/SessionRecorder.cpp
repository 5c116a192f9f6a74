#include "desktop/SessionRecorder.h"

#include "desktop/RecordingFiles.h"
#include "desktop/SaveDialog.h"
#include "simulator/Simulator.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t tickMs = scenario::SessionRecording::tickMs;

} // namespace

SessionRecorder::SessionRecorder(Simulator& sim, QWidget* window, QObject* parent)
    : QObject(parent), sim_(sim), window_(window), indicator_(recordingIndicator()) {}

SessionRecorder::~SessionRecorder() {
    // A label never put into a window has no parent to delete it.
    if (indicator_ && !indicator_->parent()) delete indicator_;
}

void SessionRecorder::toggle() {
    if (active()) stop();
    else start();
}

void SessionRecorder::start() {
    if (active()) return;
    const scenario::RecordedStart start{sim_.utc(), sim_.luxembourg(), sim_.soundEnabled(), sim_.animations()};
    sim_.resetPreservingSettings();
    recording_ = std::make_unique<scenario::SessionRecording>(std::string(), start);
    snapshots_.clear();
    madePictures_.clear();
    elapsedMs_ = 0;
    carryMs_ = 0;
    if (session_) restartSession();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    autosave_ = (target_.isEmpty() ? QDir::temp().filePath(QStringLiteral("varnel-session-%1.yaml").arg(stamp)) : target_) +
                QStringLiteral(".autosave");
    indicator_->setToolTip(QStringLiteral("Zwischenstand: %1").arg(autosave_));
    std::fprintf(stderr, "Aufnahme l\u00e4uft; Zwischenstand: %s\n", autosave_.toLocal8Bit().constData());
    writeAutosave();
    showElapsed();
    indicator_->show();
    emit activeChanged(true);
}

void SessionRecorder::stop() {
    if (!active()) return;
    takeSnapshot("end");
    stoppedMs_ = elapsedMs_;
    stoppedSnapshots_ = std::move(snapshots_);
    snapshots_.clear();
    stopped_ = std::move(recording_);
    indicator_->hide();
    emit activeChanged(false);
    if (!target_.isEmpty()) {
        save(target_);
        return;
    }
    openSaveDialog(window_, defaultFileName(), [this](const QString& path) { save(path); });
}

void SessionRecorder::finish() {
    if (!active()) return;
    if (!target_.isEmpty()) {
        stop();
        return;
    }
    recording_.reset();
    std::fprintf(stderr, "Aufnahme nicht gespeichert; Zwischenstand: %s\n", autosave_.toLocal8Bit().constData());
}

void SessionRecorder::markSnapshot() {
    if (!active()) return;
    takeSnapshot("snap-" + std::to_string(snapshots_.size() + 1));
    writeAutosave();
}

void SessionRecorder::takeSnapshot(const std::string& name) {
    runUntil(recording_->readyAt());
    sim_.render();
    Frame frame;
    std::copy(sim_.buffer(), sim_.buffer() + frame.size(), frame.begin());
    snapshots_.emplace_back(name, frame);
    recording_->snapshot(elapsedMs_, name);
}

void SessionRecorder::advance(uint32_t ms) {
    if (!active() && !session_) {
        sim_.advance(ms);
        emit advanced(ms);
        return;
    }
    carryMs_ += ms;
    const uint32_t ticks = carryMs_ / tickMs;
    carryMs_ -= ticks * tickMs;
    passTicks(ticks);
}

void SessionRecorder::passTicks(uint32_t ticks) {
    if (ticks == 0) return;
    for (uint32_t i = 0; i < ticks; ++i) sim_.advance(tickMs);
    elapsedMs_ += uint64_t(ticks) * tickMs;
    showElapsed();
    emit advanced(ticks * tickMs);
}

uint64_t SessionRecorder::readyAt() const {
    const uint64_t recorded = recording_ ? recording_->readyAt() : 0;
    return std::max(recorded, session_ ? sessionFrom_ + session_->readyAt() : 0);
}

void SessionRecorder::keepSession(const QString& autosavePath) {
    sessionAutosave_ = autosavePath;
    restartSession();
}

void SessionRecorder::continueSession(const QString& autosavePath, const scenario::SessionRecording& session,
                                      uint64_t ms) {
    sessionAutosave_ = autosavePath;
    session_ = std::make_unique<scenario::SessionRecording>(session);
    elapsedMs_ = ms;
    sessionFrom_ = 0;
    writeAutosave();
}

void SessionRecorder::restartSession() {
    const scenario::RecordedStart start{sim_.utc(), sim_.luxembourg(), sim_.soundEnabled(), sim_.animations()};
    session_ = std::make_unique<scenario::SessionRecording>(std::string(), start);
    sessionFrom_ = elapsedMs_;
    writeAutosave();
}

void SessionRecorder::runUntil(uint64_t ms) {
    // Times are whole ticks, so the difference is too.
    if (ms > elapsedMs_) passTicks(uint32_t((ms - elapsedMs_) / tickMs));
}

void SessionRecorder::perform(const scenario::Action& action) {
    emit input();
    if (active() || session_) {
        runUntil(readyAt());
        if (recording_) recording_->action(elapsedMs_, action);
        // A RESET begins the session anew: the device keeps only its settings and clock.
        const auto* command = std::get_if<scenario::Command>(&action);
        if (session_ && command && *command == scenario::Command::Reset) {
            restartSession();
        } else if (session_) {
            session_->action(sessionMs(), action);
        }
        writeAutosave();
    }
    scenario::perform(sim_, action);
}

bool SessionRecorder::save(const QString& path) {
    if (!stopped_) return false;
    QStringList renamed;
    const bool ok = writeRecording(path, *stopped_, stoppedMs_, stoppedSnapshots_, madePictures_, renamed);
    if (!ok) {
        std::fprintf(stderr, "Aufnahme nicht gespeichert: %s (Zwischenstand: %s)\n", path.toLocal8Bit().constData(),
                     autosave_.toLocal8Bit().constData());
        emit failed(QStringLiteral("SIMULATION: Aufnahme nicht gespeichert: %1 (Zwischenstand: %2)").arg(path, autosave_));
        return false;
    }
    QFile::remove(autosave_);
    if (!renamed.isEmpty()) {
        const QString message =
            QStringLiteral("SIMULATION: Aufnahme gespeichert; vorhandene Schnappsch\u00fcsse bleiben, neue hei\u00dfen: %1")
                .arg(renamed.join(QStringLiteral(", ")));
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        emit notice(message);
    }
    return true;
}

void SessionRecorder::writeAutosave() {
    if (recording_ && !writeRecordingText(autosave_, recording_->yaml(elapsedMs_)))
        emit failed(QStringLiteral("SIMULATION: Zwischenstand nicht gespeichert: %1").arg(autosave_));
    if (session_ && !writeRecordingText(sessionAutosave_, session_->yaml(sessionMs())))
        emit failed(QStringLiteral("SIMULATION: Sitzung nicht gespeichert: %1").arg(sessionAutosave_));
}

void SessionRecorder::showElapsed() {
    indicator_->setText(recordingIndicatorText(elapsedMs_));
}

QString SessionRecorder::defaultFileName() {
    return QStringLiteral("varnel-session-%1.yaml")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}
