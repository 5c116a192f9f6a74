#pragma once

#include <QString>

#include "desktop/oled/FrameWidget.h"
#include "desktop/oled/PanelLook.h"

#include "frame/Frame.h"
#include "simulator/DisplayZoom.h"
#include "simulator/FrontEndSession.h"

#include <cstdint>
#include <optional>

// One mesh device's display in the mesh window: its name above, the frame at a whole factor, a
// frame around it while it has the keyboard focus. It paints the frame it was last given; a click
// asks for the focus.
class NodeView : public FrameWidget {
    Q_OBJECT
public:
    static constexpr int titleHeight = 18;
    static constexpr int margin = display_zoom::tileMargin;

    NodeView(const QString& name, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    // Repaints only when the frame differs from the one shown.
    void showFrame(const uint8_t* frame);
    const frame::Frame& frame() const { return shown_.pixels; }
    // "Frame merken": set while the pixels that differ from it are marked, as in the single window.
    std::optional<frame::Frame> keptFrame;
    // After a live reload the frame the old build showed, marked against until the device draws
    // another frame; it goes before a kept frame.
    std::optional<frame::Frame> reloadMarks;
    // What the changed pixels are marked against now, if anything.
    const frame::Frame* comparedWith() const { return reloadMarks ? &*reloadMarks : keptFrame ? &*keptFrame : nullptr; }
    void setFocused(bool focused);
    bool focused() const { return focused_; }
    // 0: the largest whole factor that fits, else at most this one.
    void setView(int requestedZoom, bool grid);
    // The "Ansicht" menu's colour, glow and page bands, as the single window's view paints them.
    void setAids(const PanelAids& aids);
    int zoom() const;
    // The device pixel under the pointer, as the single window's view reads it out.
    std::optional<QPoint> hovered() const;

signals:
    void chosen();
    void pointerChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect panelArea() const;

    QString name_;
    ShownFrame shown_;  // compared as every front end compares its frames
    bool focused_ = false;
    int requestedZoom_ = 0;
    std::optional<QPointF> pointer_;
    PanelAids aids_;
    bool grid_ = false;
};
