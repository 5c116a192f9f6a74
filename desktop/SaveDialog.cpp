#include "desktop/SaveDialog.h"

#include <QFileDialog>

void openSaveDialog(QWidget* window, const QString& name, std::function<void(const QString&)> save) {
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(name);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, std::move(save));
    dialog->open();
}
