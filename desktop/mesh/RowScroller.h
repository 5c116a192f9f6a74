#pragma once

#include <QScrollArea>

// Holds a widget of many rows (the radio timeline of a large mesh): as tall as the widget while
// there is room, scrolling it up and down when the window gives less, down to a few rows.
class RowScroller : public QScrollArea {
    Q_OBJECT
public:
    RowScroller(QWidget* rows, int leastHeight, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followRows();

    int leastHeight_;
};
