#pragma once

#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace scenario {
class MeshPlay;
}

// The radio log as it grows, as in the report: one row per node, each transmission a bar of its
// airtime (dark: sent, light: forwarded), each reception a mark at its end coloured by outcome. The
// last spanMs of simulated time are shown, moving on a second at a time; a click on a bar names
// the transmission.
class RadioTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr uint64_t spanMs = 30000;
    static constexpr int rowHeight = 16;
    static constexpr int labelWidth = 90;
    static constexpr int axisHeight = 14;

    explicit RadioTimeline(QWidget* parent = nullptr);

    void setPlay(const scenario::MeshPlay* play);
    // Repaints when the shown span moved, the log grew or a packet is on the air.
    void refresh();

    // The simulated time at the right edge: the present rounded up to a whole second.
    uint64_t endMs() const;
    // Where a transmission's bar is drawn; nothing when it is out of the shown span.
    std::optional<QRectF> barOf(uint32_t transmission) const;
    std::optional<uint32_t> transmissionAt(QPointF point) const;

signals:
    void transmissionChosen(uint32_t transmission);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Seen {
        uint64_t endMs = 0;
        size_t transmissions = 0;
        size_t receptions = 0;
        bool onAir = false;
        bool operator==(const Seen&) const = default;
    };

    Seen seen() const;
    double xOf(uint64_t micros) const;

    const scenario::MeshPlay* play_ = nullptr;
    Seen painted_;
};
