#pragma once

#include <QStringList>
#include <QWidget>

// Segmented control of equal-width lab plates; exactly one segment is selected at a time.
class LabSegments : public QWidget {
    Q_OBJECT
public:
    explicit LabSegments(const QStringList& labels, QWidget* parent = nullptr);

    int selectedSegment() const { return selected_; }
    void setSelectedSegment(int index);
    QStringList labels() const { return labels_; }
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;

signals:
    // The user picked a segment (not sent for setSelectedSegment): a click, or Space for the next one.
    void segmentChosen(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList labels_;
    int selected_ = -1;
};
