#include "desktop/SaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

void confirmReplacing(QWidget* window, const QString& path, const std::function<void(const QString&)>& save) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Datei ersetzen?"),
                                QStringLiteral("\u201e%1\u201c gibt es schon. Ersetzen?").arg(QFileInfo(path).fileName()),
                                QMessageBox::NoButton, window);
    box->setInformativeText(QStringLiteral("Der bisherige Inhalt geht verloren."));
    QPushButton* replace = box->addButton(QStringLiteral("Ersetzen"), QMessageBox::DestructiveRole);
    box->setDefaultButton(box->addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QMessageBox::buttonClicked, window, [replace, path, save](QAbstractButton* clicked) {
        if (clicked == replace) save(path);
    });
    box->open();
}

} // namespace

void openSaveDialog(QWidget* window, const QString& name, std::function<void(const QString&)> save) {
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Asked by our own sheet: window-modal and German, where the toolkit's own would block the loop.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectFile(name);
    QObject::connect(dialog, &QFileDialog::fileSelected, window, [window, save = std::move(save)](const QString& path) {
        if (QFileInfo::exists(path)) confirmReplacing(window, path, save);
        else save(path);
    });
    dialog->open();
}

void openMeshDialog(QWidget* window, std::function<void(const QString&)> open) {
    auto* dialog = new QFileDialog(window, QStringLiteral("Mesh-Datei \u00f6ffnen"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("Mesh-Szenarien (*.yaml *.yml)"));
    QObject::connect(dialog, &QFileDialog::fileSelected, window, std::move(open));
    dialog->open();
}
