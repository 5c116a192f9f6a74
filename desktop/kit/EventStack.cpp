#include "desktop/kit/EventStack.h"

#include <QVBoxLayout>

EventStack::EventStack(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    column_->setAlignment(Qt::AlignTop);
}

void EventStack::addArrangedWidget(QWidget* child) { column_->addWidget(child); }
