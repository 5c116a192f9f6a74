#pragma once

#include <QAbstractButton>

// Push button, or round checkbox when checkbox is set, painted in the lab look.
// The tag carries the number an action needs (key code, event number, preset epoch).
class LabButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LabButton(const QString& title, qint64 tag = 0, QWidget* parent = nullptr);

    qint64 tag() const { return tag_; }
    void setCheckbox(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 tag_;
    bool checkbox_ = false;
};
