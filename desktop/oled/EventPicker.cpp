#include "desktop/oled/EventPicker.h"

#include "desktop/kit/Language.h"
#include "simulator/EventTable.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Up and Down in the search field choose in the list, so the hands stay on the keys.
class ListKeys : public QObject {
public:
    ListKeys(QListWidget& list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
        int row = list_.currentRow();
        do row += key == Qt::Key_Down ? 1 : -1;
        while (row >= 0 && row < list_.count() && list_.item(row)->isHidden());
        if (row >= 0 && row < list_.count()) list_.setCurrentRow(row);
        return true;
    }

private:
    QListWidget& list_;
};

}  // namespace

EventPicker::EventPicker(QWidget* parent) : QDialog(parent), search_(new QLineEdit), list_(new QListWidget) {
    setWindowTitle(labTr("Testereignis"));
    search_->setPlaceholderText(labTr("Suchen \u2026"));
    for (const EventRow& row : eventTable) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 \u00b7 %2").arg(labTr(row.title), QString::fromLatin1(row.name)));
        item->setData(Qt::UserRole, int(row.event));
        list_->addItem(item);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(list_);
    resize(420, 480);
    search_->installEventFilter(new ListKeys(*list_, this));
    connect(search_, &QLineEdit::textChanged, this, &EventPicker::narrow);
    connect(search_, &QLineEdit::returnPressed, this, [this] {
        if (chosen()) accept();
    });
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    narrow(QString());
}

void EventPicker::narrow(const QString& text) {
    list_->setCurrentRow(-1);
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        item->setHidden(!item->text().contains(text, Qt::CaseInsensitive));
        if (!item->isHidden() && list_->currentRow() < 0) list_->setCurrentRow(i);
    }
}

std::optional<Simulator::Event> EventPicker::chosen() const {
    const QListWidgetItem* item = list_->currentItem();
    if (!item || item->isHidden()) return std::nullopt;
    return Simulator::Event(item->data(Qt::UserRole).toInt());
}

int EventPicker::shown() const {
    int count = 0;
    for (int i = 0; i < list_->count(); ++i) count += list_->item(i)->isHidden() ? 0 : 1;
    return count;
}

std::optional<Simulator::Event> pickEvent(QWidget* window) {
    EventPicker picker(window);
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return picker.chosen();
}
