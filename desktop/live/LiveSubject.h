#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/live/LiveHandover.h"

class QMainWindow;

namespace scenario {
class FrameSink;
class Player;
struct Scenario;
}  // namespace scenario

// The option that starts a program to take over; it reports on its standard output.
inline constexpr const char* liveResumeOption = "--live-resume";

// What live reload asks of the window it rebuilds and hands over (the single window, the mesh
// window): LiveReload does the watching, building, starting and reporting, the window its own state.
class LiveSubject {
public:
    virtual ~LiveSubject() = default;

    virtual QMainWindow& window() = 0;
    // Called when the person presses the status line (after a failed build, the log opens).
    virtual void onStatusPressed(std::function<void()> pressed) = 0;
    // Called whenever the window paints its frames: the first paint in a window that took over is
    // the new window's first frame.
    virtual void onFramePainted(std::function<void()> painted) = 0;
    // A line of news that leads the status line until replaced (empty: none), red when failure.
    virtual void setBanner(const QString& text, bool failure) = 0;
    // Simulated time stands still while held.
    virtual void holdTime(bool held) = 0;
    // Called on every input of the person.
    virtual void onInput(std::function<void()> input) = 0;

    // The first window: its session is kept from now on in autosavePath.
    virtual void keepSession(const QString& autosavePath) = 0;
    // This window's session file, place, controls and frames at this moment...
    virtual LiveHandover handover() = 0;
    // ...and the session file written as of this moment, so that it is what the handover names;
    // false with the reason in problem.
    virtual bool writeSession(QString* problem) = 0;
    // The program arguments that start a new build to take over from handoverFile.
    virtual QStringList resumeArguments(const QString& handoverFile) const = 0;

    // A new build's window: plays the handed-over session on what the window shows...
    virtual std::unique_ptr<scenario::Player> player(const scenario::Scenario& session, scenario::FrameSink& sink) = 0;
    // ...then goes on with it in the file the handover names, from its text and the moment the
    // replay reached, takes over the handed-over place and controls and marks the pixels that
    // differ from the frames handed over, returning their number.
    virtual int takeOver(const LiveHandover& handover, const std::string& sessionText, uint64_t replayedMs) = 0;
    // The marks go (the next input).
    virtual void unmark() = 0;
    // How long the marks stay, as the banner says it ("bis zur n\u00e4chsten Eingabe").
    virtual QString marksLast() const = 0;
    // The page the window shows (of the device with the keys), announced with the first frame.
    virtual int page() = 0;
};
