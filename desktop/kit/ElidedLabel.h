#pragma once

#include <QLabel>

// Plain label that cuts a long text with "…" at the tail instead of widening the window.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
