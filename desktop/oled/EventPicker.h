#pragma once

#include <QDialog>

#include <optional>

#include "simulator/Simulator.h"

class QLineEdit;
class QListWidget;

// The test events as a list to search by keyboard (Ctrl+K): typing narrows it by title or scenario
// word, the arrows choose, Return sends the chosen one. Built from the event table, in its order.
class EventPicker : public QDialog {
    Q_OBJECT
public:
    explicit EventPicker(QWidget* parent);

    // Shows only the events whose title or word contains text (any letter case), the first chosen.
    void narrow(const QString& text);
    // The event chosen, if any is shown.
    std::optional<Simulator::Event> chosen() const;
    int shown() const;

private:
    QLineEdit* search_;
    QListWidget* list_;
};

// Opens the list over window and waits: the event sent, or nothing when it was left.
std::optional<Simulator::Event> pickEvent(QWidget* window);
