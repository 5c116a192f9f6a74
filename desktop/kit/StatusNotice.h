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

// News of a save for the status line that stays readable: a failure in the error colour, or what
// was written where, each for five seconds or until the next news, whatever the refreshes between.
class StatusNotice {
public:
    static constexpr int64_t holdNanos = 5'000'000'000;

    void fail(const QString& message, int64_t nowNanos);
    // A save or note that worked ("SIMULATION: PNG gespeichert: /tmp/a.png"); it replaces a failure.
    void done(const QString& message, int64_t nowNanos);

    // The failure still on show at now, or an empty text.
    QString failure(int64_t nowNanos) const;
    // The news still on show at now, failure or not, or an empty text.
    QString news(int64_t nowNanos) const;

    // Puts the news (while it shows) or else the banner and status on the label, in the matching colour.
    void show(ElidedLabel& label, const QString& status, int64_t nowNanos, const StatusBanner& banner = {}) const;

private:
    QString message_;
    bool failure_ = false;
    int64_t since_ = 0;
};
