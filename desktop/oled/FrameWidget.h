#pragma once

#include <QWidget>

// A widget that paints a device's frames and says so after each paint: a window that took over
// from an earlier build announces its first frame by it.
class FrameWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void painted();
};
