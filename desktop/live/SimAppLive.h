#pragma once

#include "desktop/live/LiveSubject.h"

#include <array>
#include <cstdint>
#include <optional>

class SimApp;

// The single window as live reload sees it: one device, its session in the window's recorder, the
// zoom, refresh, grid, pause and pinned pixels, and its frame with the changed pixels marked as
// "Frame merken" marks them.
class SimAppLive : public LiveSubject {
public:
    explicit SimAppLive(SimApp& app) : app_(app) {}

    QMainWindow& window() override;
    QWidget& statusLine() override;
    QWidget& frameView() override;
    void setBanner(const QString& text, bool failure) override;
    void holdTime(bool held) override;
    void onInput(std::function<void()> input) override;
    void keepSession(const QString& autosavePath) override;
    LiveHandover handover() override;
    QStringList resumeArguments(const QString& handoverFile) const override;
    std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) override;
    int takeOver(const LiveHandover& handover, const QString& autosavePath) override;
    void unmark() override;
    int page() override;

private:
    SimApp& app_;
    std::optional<std::array<uint8_t, 1024>> marked_;  // the old frame while its differences show
};
