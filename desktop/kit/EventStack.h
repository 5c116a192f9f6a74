#pragma once

#include <QWidget>

class QVBoxLayout;

// Document of the event list: a column laid out from the top, so the first button sits at the
// top of the scroll area and spare height falls below the last one.
class EventStack : public QWidget {
    Q_OBJECT
public:
    explicit EventStack(QWidget* parent = nullptr);

    // Adds a child as wide as the stack.
    void addArrangedWidget(QWidget* child);

private:
    QVBoxLayout* column_;
};
