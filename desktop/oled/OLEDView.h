#pragma once

#include "desktop/oled/FrameWidget.h"
#include "desktop/oled/PanelGeometry.h"
#include "desktop/oled/PanelLook.h"
#include "desktop/oled/PixelReadout.h"

#include "frame/Frame.h"

#include <cstdint>
#include <optional>

// The enlarged device display; it paints the frame it was last handed (show), never a simulator.
// The developer aids (looks, page bands, compare tint, pins, real size) change only this picture.
class OLEDView : public FrameWidget {
    Q_OBJECT
public:
    static constexpr int margin = display_zoom::margin;

    explicit OLEDView(QWidget* parent = nullptr);

    int requestedZoom = 0;  // 0 automatic, else the largest factor allowed
    bool grid = false;

    PanelColour colour = PanelColour::White;
    bool glow = false;
    bool pageBands = false;
    bool markChangedPages = false;
    std::optional<frame::Frame> keptFrame;  // set while comparing
    bool physicalSize = false;
    double dotsPerInch = 0;  // the screen's physical figure, read when the real size is switched on

    // The "Ansicht" menu's aids; the real size reads the screen's figure when switched on.
    void setAids(const PanelAids& aids);

    // The frame to paint from now on, and the pages that differ from the one shown before.
    void show(const frame::Frame& frame, uint8_t changedPages = 0);
    const frame::Frame& frame() const { return frame_; }
    uint8_t changedPages() const { return changedPages_; }

    // Factor the view paints at for its current size.
    int zoom() const;
    // Where the panel lies now: at the real size when asked for and possible, else at zoom().
    PanelGeometry placement() const;
    // Text of the label under the view.
    QString fitText() const;

    // The device pixel under the pointer, if the pointer is over the panel; a change of zoom or size
    // under a still pointer names the pixel now there.
    std::optional<QPoint> hovered() const;
    const PixelPins& pins() const { return pins_; }
    // Pins carried over from elsewhere (a window this one takes over from).
    void setPins(const PixelPins& pins);

signals:
    // The hovered pixel or the pins changed.
    void pointerChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    frame::Frame frame_{};
    uint8_t changedPages_ = 0;
    std::optional<QPointF> pointer_;  // where the pointer is while it is over the view
    PixelPins pins_;
};
