#include "desktop/capture/RecordingFiles.h"

#include "desktop/kit/Language.h"

#include "image/AtomicFile.h"
#include "runner/SnapshotStore.h"
#include "scenario/Scalars.h"
#include "scenario/Scenario.h"
#include "scenario/write/SessionRecording.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string freeSnapshotName(const std::string& folder, const std::string& name, const std::set<std::string>& made) {
    const auto taken = [&](const std::string& candidate) {
        const std::string picture = runner::snapshotPicturePath(folder, candidate);
        return QFileInfo::exists(QString::fromStdString(picture)) && !made.count(picture);
    };
    std::string candidate = name;
    for (int n = 2; taken(candidate); ++n) candidate = name + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

QLabel* recordingIndicator() {
    auto* label = new QLabel;
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, QColor(255, 59, 48));
    label->setPalette(red);
    label->hide();
    return label;
}

QString recordingIndicatorText(uint64_t ms) {
    const uint64_t tenths = ms / 100;
    return labTr("\u25cf AUFNAHME %1:%2,%3")
        .arg(tenths / 600, 2, 10, QLatin1Char('0'))
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

namespace {

// The folder, made when missing; problem gets why it cannot be.
QString makeAutosaveFolder(QString* problem) {
    // Unlike the temporary folder, it is the user's own, outlives a restart and is not shared.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::home().filePath(QStringLiteral(".local/state"));
    const QString folder = QDir(base).filePath(QStringLiteral("varnel-oled-lab"));
    std::error_code error;
    std::filesystem::create_directories(folder.toStdString(), error);
    if (!error && !std::filesystem::is_directory(folder.toStdString(), error)) error = std::make_error_code(std::errc::not_a_directory);
    if (error && problem) *problem = QStringLiteral("cannot make %1: %2").arg(folder, QString::fromStdString(error.message()));
    return folder;
}

}  // namespace

QString autosaveFolder() { return makeAutosaveFolder(nullptr); }

QString whyNoAutosaveFolder() {
    QString problem;
    makeAutosaveFolder(&problem);
    return problem;
}

QString newAutosave(const QString& name) {
    const QDir folder(autosaveFolder());
    QString path = folder.filePath(name + QStringLiteral(".yaml.autosave"));
    for (int n = 2; n < 1000; ++n) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!file.exists()) break;  // the folder takes no file at all: writing the autosave says why
        path = folder.filePath(QStringLiteral("%1-%2.yaml.autosave").arg(name).arg(n));
    }
    return path;
}

bool writeRecordingText(const QString& path, const scenario::SessionRecording& recording, uint64_t endMs,
                        QString* problem) {
    const std::optional<std::string> text = recording.yaml(endMs);
    std::string failure = "l\u00e4nger als " + scenario::formatDuration(scenario::limits::maxTotalMs);
    const bool written =
        text && writeFileAtomically(path.toStdString(), [&](FILE* file) {
            return std::fwrite(text->data(), 1, text->size(), file) == text->size();
        }, &failure);
    if (!written && problem) *problem = QString::fromStdString(failure);
    return written;
}

bool writeRecording(const QString& path, scenario::SessionRecording& recording, uint64_t endMs,
                    RecordedPictures& pictures, std::set<std::string>& made, QStringList& renamed) {
    const std::string folder = runner::snapshotFolderFor(path.toStdString());
    bool ok = true;
    for (auto& [name, frame] : pictures) {
        const std::string free = freeSnapshotName(folder, name, made);
        if (free != name) {
            renamed << QStringLiteral("%1 \u2192 %2").arg(QString::fromStdString(name), QString::fromStdString(free));
            recording.renameSnapshot(name, free);
            name = free;
        }
        ok = ok && runner::storeSnapshotPicture(folder, name, frame.data());
        if (ok) made.insert(runner::snapshotPicturePath(folder, name));
    }
    return ok && writeRecordingText(path, recording, endMs);
}
