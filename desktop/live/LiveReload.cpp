#include "desktop/live/LiveReload.h"

#include "desktop/kit/Language.h"

#include "desktop/kit/WindowCommands.h"
#include "desktop/live/BuildRunner.h"
#include "desktop/live/AppLive.h"
#include "desktop/live/SourceWatcher.h"
#include "scenario/play/Player.h"
#include "scenario/Scalars.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

// The replay keeps no pictures: a live session has no snapshots.
class NoPictures : public scenario::FrameSink {
public:
    std::optional<std::string> snapshot(const std::string&, const uint8_t*) override { return std::nullopt; }
};

QString seconds(double value) { return QLocale(QLocale::German).toString(value, 'f', 1) + QStringLiteral(" s"); }

QString signalName(int signal) {
    const char* name = sigabbrev_np(signal);
    return name ? QStringLiteral("SIG%1").arg(QString::fromLatin1(name)) : labTr("Signal %1").arg(signal);
}

} // namespace

LiveReload::LiveReload(WindowController& app, LiveSetup setup) : LiveReload(appLive(app), std::move(setup)) {}

LiveReload::LiveReload(std::unique_ptr<LiveSubject> subject, LiveSetup setup)
    : subject_(std::move(subject)),
      setup_(std::move(setup)),
      watcher_(new SourceWatcher(setup_.watched, this)),
      builder_(new BuildRunner(setup_.buildCommand, setup_.buildFolder, this)),
      startLimit_(new QTimer(this)) {
    startLimit_->setSingleShot(true);
    startLimit_->setInterval(startLimitMilliseconds);
    connect(startLimit_, &QTimer::timeout, this, [this] {
        if (successor_) successor_->kill();  // reported as it ends
    });
    QDir().mkpath(setup_.stateFolder);
    connect(watcher_, &SourceWatcher::changed, this, &LiveReload::sourcesChanged);
    connect(builder_, &BuildRunner::buildFinished, this, &LiveReload::buildFinished);
}

LiveReload::~LiveReload() {
    // Quitting while a new program starts: it would show a window after this one is gone.
    if (successor_) {
        successor_->disconnect(this);
        successor_->kill();
        successor_->waitForFinished();
    }
}

QString LiveReload::buildLog() const { return logText_ ? logText_->toPlainText() : QString(); }

void LiveReload::installLogPanel() {
    QMainWindow& window = subject_->window();
    logText_ = new QPlainTextEdit;
    logText_->setReadOnly(true);
    logText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    logPanel_ = new QDockWidget(labTr("Build-Protokoll"), &window);
    logPanel_->setObjectName(QStringLiteral("buildLog"));
    logPanel_->setWidget(logText_);
    window.addDockWidget(Qt::BottomDockWidgetArea, logPanel_);
    logPanel_->hide();
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Live"));
    QAction* log = logPanel_->toggleViewAction();
    log->setText(labTr("Build-Protokoll"));
    menu->addAction(log);
    connect(addCommand(*menu, WindowCommand::Rebuild, singleWindow), &QAction::triggered, builder_, &BuildRunner::request);
    subject_->onStatusPressed([this] {
        if (buildFailed_) logPanel_->show();
    });
    subject_->onFramePainted([this] {
        if (!resumed_ || announced_) return;
        announced_ = true;
        QTimer::singleShot(0, this, &LiveReload::announceFirstFrame);
    });
    subject_->onInput([this] { inputArrived(); });
}

QString LiveReload::sessionFile() const { return QDir(setup_.stateFolder).filePath(QStringLiteral("session.yaml")); }

void LiveReload::begin() {
    installLogPanel();
    subject_->keepSession(sessionFile());
}

bool LiveReload::resume(const LiveHandover& handover) {
    const std::optional<runner::LoadedScenario> session = replayableSession(handover);
    return session && replay(handover, *session);
}

std::optional<runner::LoadedScenario> LiveReload::replayableSession(const LiveHandover& handover) {
    runner::LoadedScenario session = runner::loadScenarioFile(QFile::encodeName(handover.sessionFile).toStdString());
    if (!session.failures.empty()) {
        std::fprintf(stderr, "varnel-simulator: this build cannot replay the session: %s\n", session.failures.front().c_str());
        return std::nullopt;
    }
    return session;
}

bool LiveReload::replay(const LiveHandover& handover, const runner::LoadedScenario& session) {
    // The window that started this one may be gone by the time anything is written here.
    std::signal(SIGPIPE, SIG_IGN);
    QElapsedTimer replayClock;
    replayClock.start();
    NoPictures noPictures;
    const std::unique_ptr<scenario::Player> player = subject_->player(session.scenario, noPictures);
    const size_t total = session.scenario.steps.size();
    for (size_t done = 1; !player->finished(); ++done) {
        const scenario::StepOutcome& outcome = player->playNext();
        std::printf("replayed %zu %zu\n", done, total);
        std::fflush(stdout);
        if (outcome.status == scenario::StepOutcome::Status::Failed) {
            std::fprintf(stderr, "varnel-simulator: this build cannot replay the session: step %zu: %s\n", done,
                         outcome.message.c_str());
            return false;
        }
    }
    replayMs_ = replayClock.elapsed();
    replayedToMs_ = player->result().simulatedMs;
    // A file that ends sooner is not the one written at the moment handed over (begun anew since).
    if (replayedToMs_ < handover.sessionMs) {
        std::fprintf(stderr,
                     "varnel-simulator: this build cannot replay the session: %s ends at %s, before the moment "
                     "handed over (%s)\n",
                     QFile::encodeName(handover.sessionFile).constData(), scenario::formatDuration(replayedToMs_).c_str(),
                     scenario::formatDuration(handover.sessionMs).c_str());
        return false;
    }

    installLogPanel();
    changedPixels_ = subject_->takeOver(handover, session.text, replayedToMs_);
    resumed_ = true;
    subject_->setBanner(labTr("Neu gebaut in %1 \u00b7 %2 Pixel ge\u00e4ndert, markiert %3")
                       .arg(seconds(handover.buildSeconds))
                       .arg(*changedPixels_)
                       .arg(subject_->marksLast()),
                   false);
    return true;
}

void LiveReload::sourcesChanged(const QStringList& files) {
    if (!buildFailed_)
        subject_->setBanner(labTr("Baue neu \u2026 (%1)").arg(QDir(setup_.sourceFolder).relativeFilePath(files.first())), false);
    builder_->request();
}

void LiveReload::buildFinished(bool ok, double buildSeconds, const QString& log) {
    if (!logText_) return;
    logText_->setPlainText(log);
    buildFailed_ = !ok;
    if (!ok) {
        const QString error = firstBuildError(log, setup_.buildFolder, setup_.sourceFolder);
        // Also where --watch was started: the terminal may be all the person is looking at.
        std::fprintf(stderr, "varnel-simulator: Build fehlgeschlagen: %s\n",
                     (error.isEmpty() ? labTr("siehe Build-Protokoll") : error).toLocal8Bit().constData());
        subject_->setBanner(labTr("Build fehlgeschlagen: %1 (Klick: Build-Protokoll)")
                           .arg(error.isEmpty() ? labTr("siehe Build-Protokoll") : error),
                       true);
        return;
    }
    if (builder_->pending()) return;  // a later save is built next; that build takes over
    startSuccessor(buildSeconds);
}

void LiveReload::startSuccessor(double buildSeconds) {
    if (successor_) {
        successor_->disconnect(this);
        successor_->kill();
        successor_->deleteLater();
    }
    subject_->holdTime(true);  // the moment handed over is the moment the new window shows
    LiveHandover handover = subject_->handover();
    handover.buildSeconds = buildSeconds;
    const QString file = QDir(setup_.stateFolder).filePath(QStringLiteral("handover.json"));
    if (!writeHandover(handover, file)) return;
    successorOutput_.clear();
    replayProgress_.clear();
    buildSeconds_ = buildSeconds;
    successor_ = new QProcess(this);
    successor_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(successor_, &QProcess::readyReadStandardOutput, this, &LiveReload::readSuccessor);
    connect(successor_, &QProcess::finished, this, &LiveReload::successorEnded);
    connect(successor_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) successorEnded(-1, QProcess::NormalExit);
    });
    subject_->setBanner(labTr("Neu gebaut in %1 \u00b7 neuer Stand startet \u2026").arg(seconds(buildSeconds)), false);
    startClock_.start();
    startLimit_->start();
    successor_->start(setup_.program, subject_->resumeArguments(file));
}

// The session file once more at this moment, then the handover that names it; false after the
// banner says which was not written.
bool LiveReload::writeHandover(const LiveHandover& handover, const QString& file) {
    QString unwritten = handover.sessionFile;
    QString problem;
    if (subject_->writeSession(&problem)) {
        QSaveFile save(file);
        if (save.open(QIODevice::WriteOnly) && save.write(handoverJson(handover)) >= 0 && save.commit()) return true;
        unwritten = file;
        problem = save.errorString();
    }
    subject_->holdTime(false);
    subject_->setBanner(labTr("Neuer Stand nicht gestartet: %1 nicht geschrieben (%2)").arg(unwritten, problem), true);
    return false;
}

void LiveReload::readSuccessor() {
    successorOutput_ += successor_->readAllStandardOutput();
    for (qsizetype end; (end = successorOutput_.indexOf('\n')) >= 0; successorOutput_.remove(0, end + 1)) {
        const QList<QByteArray> words = successorOutput_.left(end).split(' ');
        if (words.value(0) == "replayed") {
            replayProgress_ = labTr("%1 von %2 Eingaben").arg(QString::fromLatin1(words.value(1)),
                                                                       QString::fromLatin1(words.value(2)));
        } else if (words.value(0) == "shown") {
            takeover_ = {words.value(1).toLongLong(), words.value(2).toInt(), words.value(3).toULongLong(),
                         words.value(4).toInt()};
            std::fprintf(stderr,
                         "varnel-simulator: neu gebaut in %.2f s; der neue Stand zeigt sein erstes Bild nach %.2f s "
                         "(Nachspielen %lld ms, %d Pixel ge\u00e4ndert)\n",
                         buildSeconds_, startClock_.elapsed() / 1000.0, takeover_.replayMs, takeover_.changedPixels);
            successor_->disconnect(this);
            startLimit_->stop();
            emit handedOver();
            return;
        }
    }
}

QProcess* LiveReload::releaseSuccessor() {
    QProcess* successor = successor_;
    if (successor) successor->setParent(nullptr);
    successor_ = nullptr;
    return successor;
}

void LiveReload::successorEnded(int exitCode, QProcess::ExitStatus status) {
    const bool tooLong = !startLimit_->isActive();
    startLimit_->stop();
    const QString how =
        successor_->error() == QProcess::FailedToStart
            ? labTr("nicht gestartet (%1)").arg(successor_->errorString())
        : tooLong ? labTr("nach %1 s ohne erstes Bild beendet").arg(startLimitMilliseconds / 1000)
        : status == QProcess::CrashExit ? labTr("abgest\u00fcrzt (%1)").arg(signalName(exitCode))
                                        : labTr("beendet mit Status %1").arg(exitCode);
    const QString when = replayProgress_.isEmpty() ? labTr("beim Start")
                                                   : labTr("beim Nachspielen nach %1").arg(replayProgress_);
    successor_->deleteLater();
    successor_ = nullptr;
    subject_->holdTime(false);
    subject_->setBanner(labTr("Neuer Stand %1 %2; dieses Fenster l\u00e4uft weiter").arg(how, when), true);
}

void LiveReload::inputArrived() {
    if (!changedPixels_) return;
    subject_->unmark();
    changedPixels_.reset();
    if (!buildFailed_) subject_->setBanner(QString(), false);
}

void LiveReload::announceFirstFrame() {
    std::printf("shown %lld %d %llu %d\n", static_cast<long long>(replayMs_), subject_->page(),
                static_cast<unsigned long long>(replayedToMs_), changedPixels_.value_or(0));
    std::fflush(stdout);
}
