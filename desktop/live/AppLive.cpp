#include "desktop/live/AppLive.h"

#include "desktop/capture/Recorder.h"
#include "desktop/capture/WindowController.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/live/LiveSubject.h"
#include "scenario/play/Player.h"

#include <QMainWindow>

namespace {

class AppLive : public LiveSubject {
public:
    explicit AppLive(WindowController& app) : app_(app) {}

    QMainWindow& window() override { return app_.mainWindow(); }
    void onStatusPressed(std::function<void()> pressed) override {
        QObject::connect(&app_.statusLine(), &ElidedLabel::pressed, &app_.statusLine(), std::move(pressed));
    }
    void setBanner(const QString& text, bool failure) override { app_.setBanner(text, failure); }
    void holdTime(bool held) override { app_.holdTime(held); }
    void onInput(std::function<void()> input) override {
        QObject::connect(&app_.sessionRecorder(), &Recorder::input, &app_.sessionRecorder(), std::move(input));
    }
    bool writeSession(QString* problem) override { return app_.sessionRecorder().writeSessionAutosave(problem); }
    void onFramePainted(std::function<void()> painted) override { app_.onFramePainted(std::move(painted)); }
    void keepSession(const QString& autosavePath) override { app_.keepSession(autosavePath); }
    QStringList resumeArguments(const QString& handoverFile) const override {
        return app_.modeArguments() + QStringList{QString::fromLatin1(liveResumeOption), handoverFile};
    }
    std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) override {
        return app_.player(session, sink);
    }
    void unmark() override { app_.unmark(); }
    QString marksLast() const override { return app_.marksLast(); }
    int page() override { return app_.shownPage(); }

    LiveHandover handover() override {
        LiveHandover handover;
        handover.sessionFile = app_.sessionRecorder().sessionAutosavePath();
        handover.sessionMs = app_.sessionRecorder().sessionMs();
        handover.geometry = app_.mainWindow().geometry();
        handover.view = app_.viewState();
        handover.pins = app_.pins();
        for (const frame::Frame& shown : app_.shownFrames())
            handover.frame += QByteArray(reinterpret_cast<const char*>(shown.data()), frame::bytes);
        return handover;
    }

    int takeOver(const LiveHandover& handover, const std::string& sessionText, uint64_t replayedMs) override {
        app_.sessionRecorder().continueSession(handover.sessionFile, sessionText, replayedMs);
        app_.mainWindow().setGeometry(handover.geometry);
        app_.showViewState(handover.view);
        app_.setPins(handover.pins);
        // The frames the old build showed; a handover of another count of devices has nothing to compare.
        std::vector<frame::Frame> before;
        const auto* bytes = reinterpret_cast<const uint8_t*>(handover.frame.constData());
        for (qsizetype at = 0; at + frame::bytes <= handover.frame.size(); at += frame::bytes)
            before.push_back(frame::copyOf(bytes + at));
        if (qsizetype(before.size()) * frame::bytes != handover.frame.size()) before.clear();
        return app_.markChanges(before);
    }

private:
    WindowController& app_;
};

}  // namespace

std::unique_ptr<LiveSubject> appLive(WindowController& app) { return std::make_unique<AppLive>(app); }
