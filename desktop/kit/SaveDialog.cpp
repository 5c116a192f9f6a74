#include "desktop/kit/SaveDialog.h"

#include "desktop/kit/Language.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A window-modal question whose safe answer is the default (and Escape's): agreed runs only on the
// destructive one, refused on any other.
void askBeforeLosing(QWidget* window, const QString& title, const QString& question, const QString& consequence,
                     const QString& destructive, const QString& safe, std::function<void()> agreed,
                     std::function<void()> refused = {}) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, question, QMessageBox::NoButton, window);
    box->setInformativeText(consequence);
    QPushButton* yes = box->addButton(destructive, QMessageBox::DestructiveRole);
    box->setDefaultButton(box->addButton(safe, QMessageBox::RejectRole));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QMessageBox::buttonClicked, window,
                     [yes, agreed = std::move(agreed), refused = std::move(refused)](QAbstractButton* clicked) {
                         if (clicked == yes) agreed();
                         else if (refused) refused();
                     });
    box->open();
}

void openSaveDialogFor(QWidget* window, const QString& name, std::function<QStringList(const QString&)> besides,
                       std::function<void(const QString&)> save, std::function<void()> cancelled) {
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Asked by our own sheet: window-modal and German, where the toolkit's own would block the loop.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectFile(name);
    QObject::connect(dialog, &QFileDialog::fileSelected, window,
                     [window, suffix = QFileInfo(name).suffix(), besides = std::move(besides),
                      save = std::move(save)](QString path) {
        if (!suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffix;
        QStringList existing;
        for (const QString& written : QStringList{path} + (besides ? besides(path) : QStringList())) {
            if (QFileInfo::exists(written)) existing << QStringLiteral("\u201e%1\u201c").arg(QFileInfo(written).fileName());
        }
        if (existing.isEmpty()) {
            save(path);
            return;
        }
        askBeforeLosing(window, labTr("Datei ersetzen?"),
                        labTr("%1 gibt es schon. Ersetzen?").arg(existing.join(labTr(" und "))),
                        labTr("Der bisherige Inhalt geht verloren."), labTr("Ersetzen"),
                        labTr("Abbrechen"), [save, path] { save(path); });
    });
    if (cancelled) QObject::connect(dialog, &QDialog::rejected, window, std::move(cancelled));
    dialog->open();
}

} // namespace

QString suffixProblem(const QString& path, const QString& format, const QString& suffix) {
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0) return QString();
    return labTr("%1 geh\u00f6rt in eine Datei auf .%2").arg(format, suffix);
}

void confirmDiscarding(QWidget* window, const QString& autosave, std::function<void()> discard,
                       std::function<void()> keep) {
    askBeforeLosing(window, labTr("Aufnahme verwerfen?"),
                    labTr("Die Aufnahme ist nicht gespeichert. Verwerfen?"),
                    labTr("Behalten l\u00e4sst den Zwischenstand in %1.").arg(autosave),
                    labTr("Verwerfen"), labTr("Behalten"), std::move(discard), std::move(keep));
}

void openSaveDialog(QWidget* window, const QString& name, std::function<void(const QString&)> save,
                    std::function<void()> cancelled) {
    openSaveDialogFor(window, name, {}, std::move(save), std::move(cancelled));
}

void openSaveDialogWritingBeside(QWidget* window, const QString& name,
                                 std::function<QStringList(const QString&)> besides,
                                 std::function<void(const QString&)> save) {
    openSaveDialogFor(window, name, std::move(besides), std::move(save), {});
}

void openMeshDialog(QWidget* window, std::function<void(const QString&)> open) {
    auto* dialog = new QFileDialog(window, labTr("Mesh-Datei \u00f6ffnen"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(labTr("Mesh-Szenarien (*.yaml *.yml)"));
    QObject::connect(dialog, &QFileDialog::fileSelected, window, std::move(open));
    dialog->open();
}
