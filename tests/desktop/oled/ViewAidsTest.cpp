#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "frame/Frame.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/oled/FrameCompare.h"
#include "desktop/single/LayoutExport.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/oled/PageBands.h"
#include "desktop/oled/PanelLook.h"
#include "desktop/oled/PanelPixels.h"
#include "desktop/oled/PhysicalSize.h"
#include "desktop/oled/PixelReadout.h"
#include "desktop/kit/Preferences.h"
#include "desktop/kit/ShortcutHelp.h"
#include "desktop/oled/KeyboardMonitor.h"
#include "desktop/single/SimApp.h"
#include "image/FrameExport.h"
#include "image/Png.h"
#include "simulator/Simulator.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QtTest>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using Frame = frame::Frame;

using panel::lit;

Frame copyOf(const uint8_t* frame) {
    Frame copy;
    std::memcpy(copy.data(), frame, copy.size());
    return copy;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ViewAidsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> settingsDir_;
    QTemporaryDir outputDir_;
    std::unique_ptr<SimApp> app_;

    const SimApp::Controls& ui() { return app_->controls(); }
    OLEDView* view() { return ui().oled; }
    const uint8_t* frame() { return app_->simulator().buffer(); }
    QString deviceStatus() { return QString::fromStdString(app_->simulator().status()); }

    QAction* action(const QString& text) {
        QAction* found = findAction(ui().window->menuBar(), text);
        if (!found) qFatal("no menu command %s", qPrintable(text));
        return found;
    }

    void launch(SimApp::Purpose purpose = SimApp::Purpose::Window) {
        app_ = std::make_unique<SimApp>(WindowClock{}, purpose);
        app_->launch();
        app_->setContentSize({1240, 840});
        app_->simulator().goToPage(4);  // GPS Course: lit pixels in every page
        app_->sync();
    }

    // The colour at the centre of every device pixel, as the view paints it now.
    QRgb shown(const QImage& picture, int x, int y) {
        return picture.pixel(view()->placement().pixel({x, y}).center().toPoint());
    }

    // Runs the save command of a menu entry through its dialog into a file under the output folder.
    QString saveThrough(const QString& title, const QString& proposed) {
        action(title)->trigger();
        auto* dialog = ui().window->findChild<QFileDialog*>();
        if (!dialog) return {};
        const bool asExpected = dialog->windowModality() == Qt::WindowModal &&
                                QFileInfo(dialog->selectedFiles().value(0)).fileName() == proposed;
        const QString path = outputDir_.filePath(proposed);
        emit dialog->fileSelected(path);
        delete dialog;
        return asExpected ? path : QString();
    }

private slots:
    void init() {
        settingsDir_ = std::make_unique<QTemporaryDir>();
        isolateSettings(*settingsDir_);
        launch();
    }

    void cleanup() {
        app_.reset();
    }

    void pageBandsTintEvenPagesAndNumberThem() {
        action("Seitenbänder")->trigger();
        const QImage picture = view()->grab().toImage();
        const QRectF panel = view()->placement().panel();
        for (int page = 0; page < 8; ++page) {
            int checked = 0;
            for (int y = page * 8; y < page * 8 + 8; ++y) {
                for (int x = 0; x < 128; ++x) {
                    if (lit(frame(), x, y)) continue;
                    const QRgb colour = shown(picture, x, y);
                    const bool tinted = colour != qRgb(0, 0, 0) && qBlue(colour) > qRed(colour);
                    QVERIFY2(tinted == (page % 2 == 0), qPrintable(QString("page %1, pixel %2,%3").arg(page).arg(x).arg(y)));
                    ++checked;
                }
            }
            QVERIFY(checked > 0);
            // The number stands left of the panel, in the band's height.
            const double bandTop = panel.top() + page * panel.height() / 8;
            bool numbered = false;
            for (int y = int(bandTop); y < int(bandTop + panel.height() / 8); ++y)
                for (int x = int(panel.left()) - 20; x < int(panel.left()); ++x) numbered |= picture.pixel(x, y) != qRgb(17, 17, 17);
            QVERIFY2(numbered, qPrintable(QString("page %1").arg(page)));
        }
    }

    // The bar right of the panel marks exactly the pages whose bytes the last change touched.
    void changedPagesAreMarkedBesideTheirBand() {
        action("Seitenbänder")->trigger();
        action("Geänderte Seiten markieren")->trigger();
        const Frame before = copyOf(frame());
        app_->simulator().goToPage(8);
        app_->sync();
        app_->sync();  // an unchanged refresh keeps the marks of the last change
        const QImage picture = view()->grab().toImage();
        const QRectF panel = view()->placement().panel();
        int marked = 0;
        for (int page = 0; page < 8; ++page) {
            const bool changed = std::memcmp(before.data() + page * 128, frame() + page * 128, 128) != 0;
            const QPoint bar(int(panel.right()) + 5, int(panel.top() + (page + 0.5) * panel.height() / 8));
            QVERIFY2((picture.pixel(bar) == changedPageMark) == changed, qPrintable(QString("page %1").arg(page)));
            marked += changed;
        }
        QVERIFY(marked > 0 && marked < 8);
    }

    void compareTintsAppearedAndDisappearedPixels() {
        action("Frame merken")->trigger();
        const Frame kept = copyOf(frame());
        app_->simulator().goToPage(8);
        app_->sync();
        const QImage picture = view()->grab().toImage();
        int appeared = 0;
        int disappeared = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                const bool was = lit(kept.data(), x, y);
                const bool is = lit(frame(), x, y);
                appeared += is && !was;
                disappeared += was && !is;
                const QRgb expected = was == is ? (is ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                                                : (is ? appearedColour : disappearedColour);
                QVERIFY2(shown(picture, x, y) == expected, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(appeared > 0 && disappeared > 0);
        QCOMPARE(ui().status->text(), deviceStatus() + QString(" | Vergleich: %1 Pixel anders (%2 neu an, %3 neu aus)")
                                                           .arg(appeared + disappeared)
                                                           .arg(appeared)
                                                           .arg(disappeared));

        action("Frame merken")->trigger();
        QCOMPARE(ui().status->text(), deviceStatus());
        const QImage plain = view()->grab().toImage();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                QVERIFY(shown(plain, x, y) == (lit(frame(), x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0)));
    }

    void looksColourLitPixelsByRow() {
        struct Case {
            QString title;
            QRgb top;     // rows 0 to 15
            QRgb bottom;  // rows 16 to 63
        };
        const Case cases[] = {
            {"Panel blau", blueLit, blueLit},
            {"Panel zweifarbig (gelb/blau)", yellowLit, blueLit},
            {"Panel weiß", whiteLit, whiteLit},
        };
        for (const Case& c : cases) {
            action(c.title)->trigger();
            const QImage picture = view()->grab().toImage();
            int top = 0;
            int bottom = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 128; ++x) {
                    const QRgb expected = !lit(frame(), x, y) ? qRgb(0, 0, 0) : y < 16 ? c.top : c.bottom;
                    QVERIFY2(shown(picture, x, y) == expected, qPrintable(c.title + QString(" %1,%2").arg(x).arg(y)));
                    if (lit(frame(), x, y)) ++(y < 16 ? top : bottom);
                }
            }
            QVERIFY(top > 0 && bottom > 0);
        }
    }

    // The glow lights dark pixels beside lit ones and leaves lit pixels and far dark ones alone.
    void glowLightsOnlyTheNeighbourhood() {
        action("Weiches Leuchten")->trigger();
        const QImage picture = view()->grab().toImage();
        const auto litNear = [this](int x, int y, int distance) {
            for (int dy = -distance; dy <= distance; ++dy)
                for (int dx = -distance; dx <= distance; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if ((dx || dy) && nx >= 0 && nx < 128 && ny >= 0 && ny < 64 && lit(frame(), nx, ny)) return true;
                }
            return false;
        };
        int haloed = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                const QRgb colour = shown(picture, x, y);
                if (lit(frame(), x, y)) {
                    QVERIFY(colour == whiteLit);
                } else if (litNear(x, y, 1)) {
                    QVERIFY2(colour != qRgb(0, 0, 0), qPrintable(QString("%1,%2").arg(x).arg(y)));
                    ++haloed;
                } else if (!litNear(x, y, 2)) {
                    QVERIFY2(colour == qRgb(0, 0, 0), qPrintable(QString("%1,%2").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(haloed > 0);
    }

    // With every view aid on, the screenshot, each export and the clipboard still carry the exact
    // black-and-white frame, and the layout checks still pass.
    void viewAidsNeverReachPicturesOrExports() {
        for (const char* title : {"Panel zweifarbig (gelb/blau)", "Weiches Leuchten", "Seitenbänder",
                                  "Geänderte Seiten markieren", "Frame merken", "1:1 physisch"})
            action(title)->trigger();
        view()->dotsPerInch = 254;
        app_->simulator().goToPage(8);
        app_->sync();
        click(view(), view()->placement().pixel({5, 5}).center());

        const QString screenshot = outputDir_.filePath("screenshot.png");
        app_->saveScreenshot(screenshot);
        QVERIFY(verifyPng(frame(), screenshot.toStdString(), 1));

        struct Case {
            QString title;
            QString proposed;
            FrameFormat format;
        };
        const Case cases[] = {
            {"C-Array, Seitenreihenfolge…", "varnel-frame-pages.h", FrameFormat::CPages},
            {"C-Array, Zeilen, MSB links…", "varnel-frame-rows-msb.h", FrameFormat::CRowsMsb},
            {"C-Array, Zeilen, LSB links…", "varnel-frame-rows-lsb.h", FrameFormat::CRowsLsb},
            {"XBM…", "varnel-frame.xbm", FrameFormat::Xbm},
            {"PBM (P4)…", "varnel-frame.pbm", FrameFormat::Pbm},
        };
        for (const Case& c : cases) {
            const QString path = saveThrough(c.title, c.proposed);
            QVERIFY2(!path.isEmpty(), qPrintable(c.title));
            const std::string expected = exportFrame(frame(), c.format, "varnel_frame");
            QVERIFY2(fileBytes(path) == QByteArray::fromStdString(expected), qPrintable(c.title));
        }
        for (int factor : {1, 3, 12}) {
            const QString title = QString("%1× (%2 × %3)…").arg(factor).arg(128 * factor).arg(64 * factor);
            const QString path = saveThrough(title, QString("varnel-frame@%1x.png").arg(factor));
            QVERIFY2(verifyPng(frame(), path.toStdString(), factor), qPrintable(title));
        }
        for (const Case& c : cases) {
            if (c.format == FrameFormat::Pbm) continue;  // binary, not offered for the clipboard
            action(c.title.chopped(1))->trigger();
            QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(exportFrame(frame(), c.format, "varnel_frame")));
        }
        QCOMPARE(layoutCheckFailure(*app_), QString());
    }

    void failedSaveIsReported() {
        const QString path = outputDir_.filePath("missing/frame.xbm");
        action("XBM…")->trigger();
        auto* dialog = ui().window->findChild<QFileDialog*>();
        QVERIFY(dialog);
        emit dialog->fileSelected(path);
        delete dialog;
        QCOMPARE(ui().status->text(), "SIMULATION: Frame nicht gespeichert: " + path + " (No such file or directory)");
    }

    // The menu entry sets the format; a name whose suffix says another one is refused, nothing written,
    // and a name typed without one gets the format's, and the status line says where it went.
    void exportSuffixMustMatchTheFormat() {
        struct Case {
            QString title;
            QString name;
            QString message;
        };
        const Case cases[] = {
            {"XBM…", "frame.pbm", "XBM gehört in eine Datei auf .xbm"},
            {"PBM (P4)…", "frame.xbm", "PBM (P4) gehört in eine Datei auf .pbm"},
            {"C-Array, Zeilen, MSB links…", "frame.c", "C-Array, Zeilen, MSB links gehört in eine Datei auf .h"},
            {"2× (256 × 128)…", "frame.jpg", "PNG gehört in eine Datei auf .png"},
        };
        for (const Case& c : cases) {
            const QString path = outputDir_.filePath(c.name);
            action(c.title)->trigger();
            auto* dialog = ui().window->findChild<QFileDialog*>();
            QVERIFY(dialog);
            emit dialog->fileSelected(path);
            delete dialog;
            QCOMPARE(ui().status->text(), "SIMULATION: Frame nicht gespeichert: " + path + " (" + c.message + ")");
            QVERIFY2(!QFileInfo::exists(path), qPrintable(c.name));
        }
        const QString upper = outputDir_.filePath("FRAME.XBM");  // the suffix in any case
        action("XBM…")->trigger();
        auto* dialog = ui().window->findChild<QFileDialog*>();
        emit dialog->fileSelected(upper);
        delete dialog;
        QVERIFY(QFileInfo::exists(upper));

        const struct {
            QString title;
            QString typed;
            QString written;
        } completed[] = {
            {"C-Array, Zeilen, MSB links…", "frame-c", "frame-c.h"},
            {"2× (256 × 128)…", "shot", "shot.png"},
        };
        for (const auto& c : completed) {
            action(c.title)->trigger();
            dialog = ui().window->findChild<QFileDialog*>();
            emit dialog->fileSelected(outputDir_.filePath(c.typed));
            delete dialog;
            QVERIFY2(QFileInfo::exists(outputDir_.filePath(c.written)), qPrintable(c.written));
            QVERIFY(!QFileInfo::exists(outputDir_.filePath(c.typed)));
            QCOMPARE(ui().status->text(), "SIMULATION: Frame gespeichert: " + outputDir_.filePath(c.written));
        }
    }

    void physicalSizeFollowsTheScreensDpi() {
        struct Case {
            double dpi;
            double scale;  // 0: no usable figure
        };
        const Case cases[] = {{96, 96 / 25.4 * 21.7 / 128}, {254, 21.7 / 128 * 10}, {50, 50 / 25.4 * 21.7 / 128},
                              {0, 0}, {1, 0}, {49.9, 0}, {1200.1, 0}, {std::nan(""), 0}};
        for (const Case& c : cases) {
            const std::optional<double> scale = physicalScale(c.dpi);
            QVERIFY2(scale.has_value() == (c.scale > 0), qPrintable(QString::number(c.dpi)));
            if (scale) QVERIFY(std::abs(*scale - c.scale) < 1e-9);
        }

        action("1:1 physisch")->trigger();
        QVERIFY(view()->physicalSize);
        view()->dotsPerInch = 254;
        app_->sync();
        QCOMPARE(ui().fitLabel->text(), QString("1:1 physisch · 21,7 × 10,9 mm · Faktor 1,70 · 254 dpi"));
        const PanelGeometry panel = view()->placement();
        QVERIFY(std::abs(panel.panel().width() - 217) < 1e-6);
        QVERIFY(std::abs(panel.panel().center().x() - view()->width() / 2.0) <= 1);
        hover(view(), panel.pixel({100, 50}).center());
        QCOMPARE(ui().status->text(), readoutText(frame(), {100, 50}));

        view()->dotsPerInch = 0;
        app_->sync();
        QCOMPARE(ui().fitLabel->text(),
                 QString("1:1 physisch nicht möglich: der Bildschirm meldet keine brauchbare DPI · effektiv %1×").arg(view()->zoom()));
        QCOMPARE(view()->placement().scale, double(view()->zoom()));
    }

    void togglesSurviveARestart() {
        const QString store = settingsDir_->filePath(QString(Preferences::suiteName) + ".conf");
        QVERIFY(!QFile::exists(store));  // launching wrote nothing
        for (const char* title : {"Seitenbänder", "Geänderte Seiten markieren", "Panel blau", "Weiches Leuchten", "1:1 physisch"})
            action(title)->trigger();
        app_.reset();
        launch();
        for (const char* title : {"Seitenbänder", "Geänderte Seiten markieren", "Panel blau", "Weiches Leuchten", "1:1 physisch"})
            QVERIFY2(action(title)->isChecked(), title);
        QVERIFY(!action("Panel weiß")->isChecked());
        QVERIFY(view()->pageBands && view()->markChangedPages && view()->glow && view()->physicalSize);
        QVERIFY(view()->colour == PanelColour::Blue);

        action("Seitenbänder")->trigger();
        action("Panel zweifarbig (gelb/blau)")->trigger();
        app_.reset();
        launch();
        QVERIFY(!action("Seitenbänder")->isChecked() && !view()->pageBands);
        QVERIFY(view()->colour == PanelColour::YellowBlue);

        // The hidden layout export neither reads nor writes them.
        app_.reset();
        launch(SimApp::Purpose::LayoutExport);
        QVERIFY(!action("Geänderte Seiten markieren")->isChecked() && view()->colour == PanelColour::White);
        action("Seitenbänder")->trigger();
        QCOMPARE(Preferences().boolean(Preferences::pageBands), std::optional<bool>(false));
    }

    void storedColourOutOfRangeFallsBackToWhite() {
        app_.reset();
        Preferences().setInteger(Preferences::panelColour, 7);
        launch();
        QVERIFY(action("Panel weiß")->isChecked());
        QVERIFY(view()->colour == PanelColour::White);
    }

    // The help box shows the help text, device keys first (the commands' lines: WindowCommandsTest).
    void theHelpBoxShowsTheKeys() {
        const QString help = shortcutHelpText(*ui().window->menuBar(), deviceKeyHelp());
        QVERIFY(help.startsWith(deviceKeyHelp().join('\n')));
        QVERIFY(help.contains(": MENU: 1× Zurück"));

        action("Tastenkürzel")->trigger();
        auto* box = ui().window->findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), help);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().front()->text(), QString("Schließen"));
        box->close();
    }

};

DESKTOP_TEST(ViewAidsTest)
#include "ViewAidsTest.moc"
