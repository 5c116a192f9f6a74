#include "desktop/live/BuildRunner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <vector>

namespace {

// Every process started below pid, each after the ones it started.
std::vector<pid_t> descendants(pid_t pid) {
    std::vector<pid_t> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& word : children.readAll().split(' ')) {
            bool number = false;
            const pid_t child = pid_t(word.trimmed().toInt(&number));
            if (!number) continue;
            const std::vector<pid_t> below = descendants(child);
            found.insert(found.end(), below.begin(), below.end());
            found.push_back(child);
        }
    }
    return found;
}

}  // namespace

BuildRunner::BuildRunner(QStringList command, const QString& folder, QObject* parent)
    : QObject(parent), command_(std::move(command)) {
    process_.setWorkingDirectory(folder);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::finished, this, &BuildRunner::finish);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish();
    });
}

BuildRunner::~BuildRunner() { stop(); }

void BuildRunner::stop() {
    if (!running()) return;
    process_.disconnect(this);
    // The build tool's compilers first: ending only the tool would leave them running on their own.
    for (const pid_t process : descendants(pid_t(process_.processId()))) ::kill(process, SIGTERM);
    process_.terminate();
    if (!process_.waitForFinished(10'000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

void BuildRunner::request() {
    if (running()) {
        again_ = true;
        return;
    }
    begin();
}

void BuildRunner::begin() {
    again_ = false;
    ++started_;
    clock_.start();
    emit buildStarted();
    process_.start(command_.value(0), command_.mid(1));
}

void BuildRunner::finish() {
    const bool ok = process_.error() != QProcess::FailedToStart && process_.exitStatus() == QProcess::NormalExit &&
                    process_.exitCode() == 0;
    QString log = QString::fromLocal8Bit(process_.readAll());
    if (process_.error() == QProcess::FailedToStart)
        log += QStringLiteral("%1: %2\n").arg(command_.value(0), process_.errorString());
    const double seconds = clock_.elapsed() / 1000.0;
    emit buildFinished(ok, seconds, log);
    if (again_) begin();
}

QString firstBuildError(const QString& log, const QString& buildFolder, const QString& sourceFolder) {
    static const QRegularExpression located(QStringLiteral(R"(^(\S+?)(:\d+:\d+): (?:fatal )?error: (.*)$)"),
                                            QRegularExpression::MultilineOption);
    if (const QRegularExpressionMatch match = located.match(log); match.hasMatch()) {
        QString file = match.captured(1);
        if (!buildFolder.isEmpty() && !sourceFolder.isEmpty()) {
            const QString absolute = QDir::cleanPath(QDir(buildFolder).absoluteFilePath(file));
            const QString inSources = QDir(sourceFolder).relativeFilePath(absolute);
            if (!inSources.startsWith(QStringLiteral("../"))) file = inSources;
        }
        return file + match.captured(2) + QStringLiteral(": ") + match.captured(3);
    }
    static const QRegularExpression named(QStringLiteral(R"(^.*\berror\b.*$)"),
                                          QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return named.match(log).captured(0).trimmed();
}
