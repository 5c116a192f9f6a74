#include "desktop/BuildRunner.h"

#include <QRegularExpression>

BuildRunner::BuildRunner(QStringList command, const QString& folder, QObject* parent)
    : QObject(parent), command_(std::move(command)) {
    process_.setWorkingDirectory(folder);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::finished, this, &BuildRunner::finish);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish();
    });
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

QString firstBuildError(const QString& log) {
    static const QRegularExpression located(QStringLiteral(R"(^(\S+?:\d+:\d+): (?:fatal )?error: (.*)$)"),
                                            QRegularExpression::MultilineOption);
    if (const QRegularExpressionMatch match = located.match(log); match.hasMatch())
        return match.captured(1) + QStringLiteral(": ") + match.captured(2);
    static const QRegularExpression named(QStringLiteral(R"(^.*\berror\b.*$)"),
                                          QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return named.match(log).captured(0).trimmed();
}
