#include "desktop/live/MeshFileReload.h"

#include "desktop/capture/GifCapture.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/MeshWindow.h"
#include "desktop/live/SourceWatcher.h"
#include "runner/ScenarioRun.h"

MeshFileReload::MeshFileReload(MeshWindow& window)
    : QObject(&window), window_(window),
      watcher_(new SourceWatcher({QString::fromStdString(window.file())}, this)) {
    connect(watcher_, &SourceWatcher::changed, this, &MeshFileReload::fileSaved);
}

void MeshFileReload::fileSaved() {
    const QString file = QString::fromStdString(window_.file());
    const runner::LoadedScenario loaded = runner::loadScenarioFile(window_.file());
    QString problem;
    if (!loaded.failures.empty()) problem = QString::fromStdString(loaded.failures.front());
    else if (!loaded.scenario.mesh) problem = QStringLiteral("%1: hat keinen mesh:-Abschnitt").arg(file);
    else if (window_.recorder().active() || window_.gifCapture().active())
        problem = QStringLiteral("%1 ge\u00e4ndert; w\u00e4hrend einer Aufnahme nicht neu gestartet").arg(file);
    if (!problem.isEmpty()) {
        window_.setBanner(QStringLiteral("Mesh l\u00e4uft weiter: %1").arg(problem), true);
        return;
    }
    window_.restartFrom(loaded.scenario);
    window_.setBanner(QStringLiteral("Mesh neu gestartet aus %1").arg(file), false);
}
