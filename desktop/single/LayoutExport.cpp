#include "desktop/single/LayoutExport.h"

#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabButton.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/single/SimApp.h"
#include "desktop/single/SimWindow.h"
#include "simulator/Simulator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSaveFile>
#include <QTextStream>

namespace {

constexpr QSize layoutSizes[] = {SimWindow::minimumContent, SimWindow::preferredContent, SimWindow::preferredContent};
constexpr uint32_t settleMilliseconds = 3000;  // lets the launch splash finish

const QString layoutFailed = QStringLiteral("Classic layout failed");
const QString buttonClipped = QStringLiteral("Classic button clipped");
const QString legacyName = QStringLiteral("Unexpected visible legacy name");

bool oledFits(const OLEDView& view) {
    const int w = view.width();
    const int h = view.height();
    const int z = view.zoom();
    return w - 128 * z >= -1 && h - 64 * z >= -1 && w >= 128 * z + (w - 128 * z) / 2 &&
           h >= 64 * z + (h - 64 * z) / 2;
}

bool insideContent(const QWidget& content, const QWidget& child) {
    const QRect frame(child.mapTo(&content, QPoint(0, 0)), child.size());
    return content.rect().contains(frame);
}

QString visibleText(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (auto* field = qobject_cast<const QLineEdit*>(&widget)) return field->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (auto* popup = qobject_cast<const QComboBox*>(&widget)) return popup->currentText();
    return {};
}

// Depth first through the shown part of the tree; a hidden widget hides everything inside it.
bool anyVisibleLegacyName(const QWidget& widget) {
    if (showsLegacyName(visibleText(widget))) return true;
    for (const QObject* child : widget.children()) {
        const auto* childWidget = qobject_cast<const QWidget*>(child);
        if (childWidget && !childWidget->isHidden() && anyVisibleLegacyName(*childWidget)) return true;
    }
    return false;
}

bool writePicture(const QImage& picture, const QString& path) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

} // namespace

QString layoutDirectory(const QString& appSlug) { return QStringLiteral("build/three-brands/%1/native").arg(appSlug); }

bool showsLegacyName(const QString& text) {
    const QString lower = text.toLower();
    return lower.contains(QLatin1String("kibbus")) || lower.contains(QLatin1String("kuv"));
}

QString layoutCheckFailure(const SimApp& app) {
    const SimApp::Controls& ui = app.controls();
    if (!oledFits(*ui.oled)) return layoutFailed;
    if (!ui.clockRow->isHidden() || !ui.clocks->isHidden() || !ui.animate->isHidden()) return layoutFailed;
    if (!insideContent(*ui.content, *ui.enterButton) || !insideContent(*ui.content, *ui.resetButton))
        return buttonClipped;
    if (showsLegacyName(ui.window->windowTitle()) || anyVisibleLegacyName(*ui.content)) return legacyName;
    return {};
}

int exportLayoutScreenshots(SimApp& app, const QString& directory, QTextStream& out, QTextStream& err) {
    if (!QDir().mkpath(directory)) {
        err << "Cannot create " << directory << "\n";
        err.flush();
        return 1;
    }
    Simulator& sim = app.simulator();
    sim.advance(settleMilliseconds);
    app.sync();
    for (int n = 0; n < int(std::size(layoutSizes)); ++n) {
        app.setContentSize(layoutSizes[n]);
        sim.goToPage(0);
        app.sync();
        QWidget& content = *app.controls().content;
        const QString path = QDir(directory).filePath(QStringLiteral("layout-%1.png").arg(n));
        if (!writePicture(content.grab().toImage(), path)) {
            err << "Layout picture not written: " << path << "\n";
            err.flush();
            return 1;
        }
        if (const QString failure = layoutCheckFailure(app); !failure.isEmpty()) {
            err << failure << "\n";
            err.flush();
            return 1;
        }
    }
    out << "PASS: " << sim.appName() << " native layouts, full OLED and hardware buttons, "
        << "clean brand title and no avatar/time controls\n";
    out.flush();
    return 0;
}
