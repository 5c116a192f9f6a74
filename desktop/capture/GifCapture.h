#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "image/FrameSequence.h"

class QWidget;
class Simulator;

// The window's GIF control: captures the OLED on simulated time from start to stop, then asks
// where to save. While capturing, the device is rendered after every advance, so the animation
// holds every change of the frame, not only the ones the refresh rate happens to paint. A capture
// left running stops by itself after maxLengthMs of simulated time (a busy screen keeps about 50 KB
// a second, so at most some 30 MB) and asks where to save what it has.
class GifCapture : public QObject {
    Q_OBJECT
public:
    static constexpr int factor = 4;
    static constexpr uint64_t maxLengthMs = 10 * 60 * 1000;

    // device gives the device whose frames are taken, up to the present; a mesh window hands the
    // node the capture follows, so that node's device state is in place when it renders.
    using Device = std::function<Simulator&()>;
    GifCapture(Device device, QWidget* window, QObject* parent);

    bool active() const { return active_; }

    // Starts a capture, or stops the running one and opens the save dialog.
    void toggle();

    // Simulated time went on by ms: the device is rendered and its frame taken.
    void advanced(uint32_t ms);
    // The device was just rendered (an action or a refresh): its frame is taken at the current time.
    void rendered();

    // Writes the last stopped capture to path; a failed write is reported through saveFailed.
    void save(const QString& path);

    // The name the save dialog offers, from the host's wall clock.
    static QString defaultFileName();

signals:
    void activeChanged(bool active);
    void saveFailed(const QString& path);
    // The capture was written, with the status line's message saying where.
    void saved(const QString& message);
    // The capture reached maxLengthMs and stopped; message is for the status line.
    void lengthLimitReached(const QString& message);

private:
    void start();
    void stop();

    Device device_;
    QWidget* window_;
    bool active_ = false;
    uint64_t elapsedMs_ = 0;
    FrameSequence sequence_;
    std::vector<FrameSequence::Timed> stopped_;
};
