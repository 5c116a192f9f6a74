#include "desktop/live/MeshFileReload.h"

#include "desktop/kit/Language.h"

#include "desktop/capture/GifCapture.h"
#include "desktop/capture/MeshRecorder.h"
#include "desktop/mesh/MeshApp.h"
#include "desktop/live/SourceWatcher.h"
#include "runner/ScenarioRun.h"

MeshFileReload::MeshFileReload(MeshApp& app)
    : QObject(&app), app_(app), watcher_(new SourceWatcher({QString::fromStdString(app.file())}, this)) {
    connect(watcher_, &SourceWatcher::changed, this, &MeshFileReload::fileSaved);
}

void MeshFileReload::fileSaved() {
    const QString file = QString::fromStdString(app_.file());
    const runner::LoadedScenario loaded = runner::loadScenarioFile(app_.file());
    QString problem;
    if (!loaded.failures.empty()) problem = QString::fromStdString(loaded.failures.front());
    else if (!loaded.scenario.mesh) problem = labTr("%1: hat keinen mesh:-Abschnitt").arg(file);
    else if (app_.recorder().active() || app_.gifCapture().active())
        problem = labTr("%1 ge\u00e4ndert; w\u00e4hrend einer Aufnahme nicht neu gestartet").arg(file);
    if (!problem.isEmpty()) {
        app_.setBanner(labTr("Mesh l\u00e4uft weiter: %1").arg(problem), true);
        return;
    }
    app_.restartFrom(loaded.scenario);
    app_.setBanner(labTr("Mesh neu gestartet aus %1").arg(file), false);
}
