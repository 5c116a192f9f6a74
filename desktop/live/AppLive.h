#pragma once

#include "desktop/capture/Recorder.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/live/LiveSubject.h"

#include <QMainWindow>

#include "frame/Frame.h"

#include <cstdint>
#include <optional>

// A window as live reload sees it, through its controller App (SimApp, MeshApp): what every window
// answers alike is here (its place and status line, banner, held time, inputs, and the session,
// place and view handed over); what a window answers its own way (its
// frames, its session's start, the new build's arguments) is specialised in that window's file
// (SimAppLive.cpp, MeshLive.cpp), where the class is instantiated.
template <class App>
class AppLive : public LiveSubject {
public:
    explicit AppLive(App& app) : app_(app) {}

    QMainWindow& window() override { return *app_.controls().window; }
    void onStatusPressed(std::function<void()> pressed) override {
        QObject::connect(app_.controls().status, &ElidedLabel::pressed, app_.controls().status, std::move(pressed));
    }
    void setBanner(const QString& text, bool failure) override { app_.setBanner(text, failure); }
    void holdTime(bool held) override { app_.holdTime(held); }
    void onInput(std::function<void()> input) override {
        QObject::connect(&app_.recorder(), &Recorder::input, &app_.recorder(), std::move(input));
    }
    LiveHandover handover() override;
    bool writeSession(QString* problem) override { return app_.recorder().writeSessionAutosave(problem); }
    int takeOver(const LiveHandover& handover, const std::string& sessionText, uint64_t replayedMs) override;

    void onFramePainted(std::function<void()> painted) override {
        QObject::connect(&app_, &App::framePainted, &app_, std::move(painted));
    }
    void keepSession(const QString& autosavePath) override { app_.keepSession(autosavePath); }
    QStringList resumeArguments(const QString& handoverFile) const override;
    std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) override;
    void unmark() override;
    QString marksLast() const override;
    int page() override { return app_.shownPage(); }

private:
    // The window's own part of the handover: the frames it shows (and the single window's pins).
    void handOverFrames(LiveHandover& handover);
    // After the controls are taken over: the window shows the replayed frames with the pixels that
    // differ from the handed-over ones marked, and returns their number.
    int markChanges(const LiveHandover& handover);

    App& app_;
    std::optional<frame::Frame> marked_;  // the single window's old frame while its differences show
};

template <class App>
LiveHandover AppLive<App>::handover() {
    const auto& ui = app_.controls();
    LiveHandover handover;
    handover.sessionFile = app_.recorder().sessionAutosavePath();
    handover.sessionMs = app_.recorder().sessionMs();
    handover.geometry = ui.window->geometry();
    handover.view = app_.viewState();
    handOverFrames(handover);
    return handover;
}

template <class App>
int AppLive<App>::takeOver(const LiveHandover& handover, const std::string& sessionText, uint64_t replayedMs) {
    app_.recorder().continueSession(handover.sessionFile, sessionText, replayedMs);
    const auto& ui = app_.controls();
    ui.window->setGeometry(handover.geometry);
    app_.showViewState(handover.view);
    return markChanges(handover);
}
