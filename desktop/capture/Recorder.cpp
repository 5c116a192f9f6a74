#include "desktop/capture/Recorder.h"

#include "desktop/kit/Language.h"

#include "desktop/kit/SaveDialog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <cstdio>

namespace {

QString stamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

}  // namespace

Recorder::Recorder(QWidget* window, QString fileStem, QObject* parent)
    : QObject(parent), window_(window), fileStem_(std::move(fileStem)), indicator_(recordingIndicator()) {}

Recorder::~Recorder() {
    // A label never put into a window has no parent to delete it.
    if (indicator_ && !indicator_->parent()) delete indicator_;
}

void Recorder::begin(std::unique_ptr<scenario::SessionRecording> recording) {
    recording_ = std::move(recording);
    pictures_.clear();
    made_.clear();
    recordingFrom_ = nowMs_;
    autosave_ = target_.isEmpty() ? newAutosave(QStringLiteral("%1-%2").arg(fileStem_, stamp()))
                                  : target_ + QStringLiteral(".autosave");
    indicator_->setToolTip(labTr("Zwischenstand: %1").arg(autosave_));
    // The console names the autosave only once it is there, else why it is not.
    if (const QString problem = writeAutosave(); problem.isEmpty()) {
        std::fprintf(stderr, "Aufnahme l\u00e4uft; Zwischenstand: %s\n", autosave_.toLocal8Bit().constData());
    } else {
        std::fprintf(stderr, "Aufnahme l\u00e4uft; Zwischenstand nicht gespeichert: %s (%s)\n", autosave_.toLocal8Bit().constData(),
                     problem.toLocal8Bit().constData());
    }
    showElapsed();
    indicator_->show();
    emit activeChanged(true);
}

void Recorder::passed(uint32_t ms) {
    if (!keepsSteps()) return;
    nowMs_ += ms;
    showElapsed();
}

uint32_t Recorder::untilReady() const {
    if (!keepsSteps()) return 0;
    const uint64_t ready = readyAt();
    return ready > nowMs_ ? uint32_t(ready - nowMs_) : 0;
}

void Recorder::keepPicture(const std::string& name, const uint8_t* frame) {
    pictures_.emplace_back(name, frame::copyOf(frame));
    recording_->snapshot(recordingMs(), name);
}

void Recorder::stop() {
    if (!active()) return;
    beforeStop();
    stoppedMs_ = recordingMs();
    stoppedPictures_ = std::move(pictures_);
    pictures_.clear();
    stopped_ = std::move(recording_);
    indicator_->hide();
    emit activeChanged(false);
    if (!target_.isEmpty()) {
        save(target_);
        return;
    }
    openSaveDialog(window_, QStringLiteral("%1-%2.yaml").arg(fileStem_, stamp()), [this](const QString& path) { save(path); },
                   [this, autosave = autosave_] {
                       confirmDiscarding(
                           window_, autosave,
                           [this, autosave] {
                               QFile::remove(autosave);
                               stopped_.reset();
                           },
                           [this, autosave] {
                               emit notice(labTr("SIMULATION: Aufnahme nicht gespeichert; Zwischenstand: %1").arg(autosave));
                           });
                   });
}

void Recorder::finish() {
    if (!active()) return;
    if (!target_.isEmpty()) {
        stop();
        return;
    }
    recording_.reset();
    std::fprintf(stderr, "Aufnahme nicht gespeichert; Zwischenstand: %s\n", autosave_.toLocal8Bit().constData());
}

bool Recorder::save(const QString& path) {
    if (!stopped_) return false;
    QStringList renamed;
    if (!writeRecording(path, *stopped_, stoppedMs_, stoppedPictures_, made_, renamed)) {
        std::fprintf(stderr, "Aufnahme nicht gespeichert: %s (Zwischenstand: %s)\n", path.toLocal8Bit().constData(),
                     autosave_.toLocal8Bit().constData());
        emit failed(labTr("SIMULATION: Aufnahme nicht gespeichert: %1 (Zwischenstand: %2)").arg(path, autosave_));
        return false;
    }
    QFile::remove(autosave_);
    if (!renamed.isEmpty()) {
        const QString message =
            labTr("SIMULATION: Aufnahme gespeichert; vorhandene Schnappsch\u00fcsse bleiben, neue hei\u00dfen: %1")
                .arg(renamed.join(QStringLiteral(", ")));
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        emit notice(message);
        return true;
    }
    std::fprintf(stderr, "Aufnahme gespeichert: %s\n", path.toLocal8Bit().constData());
    emit done(labTr("SIMULATION: Aufnahme gespeichert: %1").arg(path));
    return true;
}

QString Recorder::writeAutosave() {
    QString problem, recordingProblem;
    if (recording_ && !writeRecordingText(autosave_, *recording_, recordingMs(), &problem)) {
        // The name taken for it stays empty on a full disk: it goes, and a missing folder is named
        // for what kept it from being made, not as the file's "No such file or directory".
        if (QFileInfo(autosave_).exists() && QFileInfo(autosave_).size() == 0) QFile::remove(autosave_);
        if (target_.isEmpty()) {
            if (const QString folder = whyNoAutosaveFolder(); !folder.isEmpty()) problem = folder;
        }
        recordingProblem = problem;
        emit failed(labTr("SIMULATION: Zwischenstand nicht gespeichert: %1 (%2)").arg(autosave_, problem));
    }
    if (session_ && !writeSessionAutosave(&problem))
        emit failed(labTr("SIMULATION: Sitzung nicht gespeichert: %1 (%2)").arg(sessionAutosave_, problem));
    return recordingProblem;
}

void Recorder::beginSession(std::unique_ptr<scenario::SessionRecording> session, const QString& autosavePath) {
    if (!autosavePath.isEmpty()) sessionAutosave_ = autosavePath;
    session_ = std::move(session);
    sessionFrom_ = nowMs_;
    writeAutosave();
}

bool Recorder::writeSessionAutosave(QString* problem) const {
    return writeRecordingText(sessionAutosave_, *session_, sessionMs(), problem);
}

void Recorder::continueSession(const QString& autosavePath, const std::string& text, uint64_t replayedMs) {
    sessionAutosave_ = autosavePath;
    session_ = std::make_unique<scenario::SessionRecording>(scenario::SessionRecording::resuming(text, replayedMs));
    clockAtLeast(replayedMs);
    sessionFrom_ = nowMs_ - replayedMs;
    writeAutosave();
}

uint64_t Recorder::readyAt() const {
    const uint64_t recording = recording_ ? recordingFrom_ + recording_->readyAt() : nowMs_;
    return std::max(recording, session_ ? sessionFrom_ + session_->readyAt() : 0);
}

void Recorder::note(const std::function<void(scenario::SessionRecording&, uint64_t ms)>& input, bool inSession) {
    if (recording_) input(*recording_, recordingMs());
    if (session_ && inSession) input(*session_, sessionMs());
    writeAutosave();
}

void Recorder::showElapsed() { indicator_->setText(recordingIndicatorText(recordingMs())); }
