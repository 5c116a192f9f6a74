#include "desktop/oled/FrameMenu.h"

#include "desktop/kit/Language.h"
#include "desktop/kit/WindowCommands.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/kit/SaveDialog.h"
#include "image/AtomicFile.h"
#include "image/Png.h"
#include "simulator/Simulator.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>

namespace {

struct FormatEntry {
    FrameFormat format;
    const char* title;
    const char* fileName;  // after the application slug
    bool text;             // offered for the clipboard too
};

constexpr FormatEntry formatEntries[] = {
    {FrameFormat::CPages, "C-Array, Seitenreihenfolge", "-frame-pages.h", true},
    {FrameFormat::CRowsMsb, "C-Array, Zeilen, MSB links", "-frame-rows-msb.h", true},
    {FrameFormat::CRowsLsb, "C-Array, Zeilen, LSB links", "-frame-rows-lsb.h", true},
    {FrameFormat::Xbm, "XBM", "-frame.xbm", true},
    {FrameFormat::Pbm, "PBM (P4)", "-frame.pbm", false},
};

constexpr int largestPngFactor = 12;

} // namespace

FrameMenu::FrameMenu(QMainWindow& window, OLEDView& view, const Simulator& simulator, QObject* parent)
    : QObject(parent), window_(window), view_(view), simulator_(simulator) {
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Frame"));
    QAction* keep = addCommand(*menu, WindowCommand::KeepFrame, singleWindow);
    keep->setCheckable(true);
    connect(keep, &QAction::triggered, this, &FrameMenu::keep);
    menu->addSeparator();

    const QString slug = QString::fromUtf8(simulator_.appSlug());
    QMenu* copyMenu = menu->addMenu(labTr("Frame kopieren als\u2026"));
    QMenu* saveMenu = menu->addMenu(labTr("Frame speichern als\u2026"));
    for (const FormatEntry& entry : formatEntries) {
        const QString title = labTr(entry.title);
        if (entry.text) {
            QAction* copy = entry.format == FrameFormat::CPages ? addCommand(*copyMenu, WindowCommand::CopyCPages, singleWindow)
                                                                : copyMenu->addAction(title);
            connect(copy, &QAction::triggered, this, [this, entry] { this->copy(entry.format); });
        }
        const QString name = slug + QString::fromUtf8(entry.fileName);
        saveMenu->addAction(title + QStringLiteral("\u2026"), this, [this, entry, name, title] {
            openSaveDialog(&window_, name, [this, entry, title](const QString& path) {
                if (suffixFits(path, title, QFileInfo(QString::fromUtf8(entry.fileName)).suffix())) save(entry.format, path);
            });
        });
    }
    QMenu* pngMenu = saveMenu->addMenu(QStringLiteral("PNG"));
    for (int factor = 1; factor <= largestPngFactor; ++factor) {
        const QString name = QStringLiteral("%1-frame@%2x.png").arg(slug).arg(factor);
        pngMenu->addAction(QStringLiteral("%1\u00d7 (%2 \u00d7 %3)\u2026").arg(factor).arg(128 * factor).arg(64 * factor), this,
                           [this, factor, name] {
                               openSaveDialog(&window_, name, [this, factor](const QString& path) {
                                   if (suffixFits(path, QStringLiteral("PNG"), QStringLiteral("png"))) savePng(factor, path);
                               });
                           });
    }
}

std::string FrameMenu::tableName() const { return std::string(simulator_.appSlug()) + "_frame"; }

void FrameMenu::keep(bool on) {
    OLEDView& view = view_;
    if (on) {
        view.keptFrame = view.frame();
    } else {
        view.keptFrame.reset();
    }
    view.update();
    emit keptChanged();
}

void FrameMenu::copy(FrameFormat format) {
    QApplication::clipboard()->setText(
        QString::fromStdString(exportFrame(simulator_.buffer(), format, tableName())));
    emit saved(labTr("SIMULATION: Frame in der Zwischenablage"));
}

void FrameMenu::save(FrameFormat format, const QString& path) {
    const std::string contents = exportFrame(simulator_.buffer(), format, tableName());
    AtomicFile file(path.toStdString());
    if (file.write(contents.data(), contents.size()) && file.commit()) {
        emit saved(labTr("SIMULATION: Frame gespeichert: %1").arg(path));
        return;
    }
    reportUnsaved(path, file.failure());
}

void FrameMenu::savePng(int factor, const QString& path) {
    std::string failure;
    if (writePng(simulator_.buffer(), path.toStdString(), factor, &failure)) {
        emit saved(labTr("SIMULATION: Frame gespeichert: %1").arg(path));
        return;
    }
    reportUnsaved(path, failure);
}

bool FrameMenu::suffixFits(const QString& path, const QString& format, const QString& suffix) {
    const QString problem = suffixProblem(path, format, suffix);
    if (problem.isEmpty()) return true;
    emit failed(labTr("SIMULATION: Frame nicht gespeichert: %1 (%2)").arg(path, problem));
    return false;
}

void FrameMenu::reportUnsaved(const QString& path, const std::string& reason) {
    QString text = labTr("SIMULATION: Frame nicht gespeichert: %1").arg(path);
    if (!reason.empty()) text += QStringLiteral(" (%1)").arg(QString::fromStdString(reason));
    emit failed(text);
}
