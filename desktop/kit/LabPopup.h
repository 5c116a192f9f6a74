#pragma once

#include <QComboBox>

// Pop-up button painted as a lab plate with the selected item's title; the menu stays the toolkit's.
class LabPopup : public QComboBox {
    Q_OBJECT
public:
    explicit LabPopup(const QStringList& items, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
