#pragma once

#include <QString>

#include <cstdint>

class ElidedLabel;
class QColor;

// The status line's colour for failures: the system red.
QColor statusFailureColour();

// A line of news that leads the status line until replaced (empty: none), red when a failure
// (a failed build, a mesh file with a mistake).
struct StatusBanner {
    QString text;
    bool failure = false;
};

// A failure message for the status line that stays readable: shown in the error colour for at
// least five seconds, or until the next successful save, whatever the refreshes in between.
class StatusNotice {
public:
    static constexpr int64_t holdNanos = 5'000'000'000;

    void fail(const QString& message, int64_t nowNanos);
    void saved() { message_.clear(); }

    // The failure still on show at now, or an empty text.
    QString failure(int64_t nowNanos) const;

    // Puts the failure (while it shows) or else the banner and status on the label, in the matching colour.
    void show(ElidedLabel& label, const QString& status, int64_t nowNanos, const StatusBanner& banner = {}) const;

private:
    QString message_;
    int64_t since_ = 0;
};
