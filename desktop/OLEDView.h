#pragma once

#include <QWidget>

// The enlarged device display; every paint reads the frame of the process's simulator (model).
class OLEDView : public QWidget {
    Q_OBJECT
public:
    static constexpr int margin = 20;

    explicit OLEDView(QWidget* parent = nullptr);

    int requestedZoom = 0;  // 0 automatic, else the largest factor allowed
    bool grid = false;

    // Factor the view paints at for its current size.
    int zoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
