#include "tests/desktop/DesktopTests.h"
#include "tests/desktop/DesktopTestSupport.h"

#include "frame/Frame.h"
#include "desktop/kit/ElidedLabel.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/oled/PixelReadout.h"
#include "desktop/single/SimApp.h"
#include "simulator/Simulator.h"

#include <QMainWindow>
#include <QtTest>

#include <array>
#include <memory>

class PixelReadoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;
    std::unique_ptr<SimApp> app_;

    const SimApp::Controls& ui() { return app_->controls(); }
    OLEDView* view() { return ui().oled; }
    QString status() { return ui().status->text(); }
    QString deviceStatus() { return QString::fromStdString(app_->simulator().status()); }

    void chooseZoom(int item, bool grid) {
        ui().zoom->setCurrentIndex(item);
        ui().grid->setChecked(grid);
        app_->optionsChanged();
    }

    QPointF centreOf(QPoint pixel) { return view()->placement().pixel(pixel).center(); }

private slots:
    void initTestCase() { isolateSettings(settingsDir_); }

    void init() {
        app_ = std::make_unique<SimApp>();
        app_->launch();
        app_->setContentSize({1240, 840});
        app_->simulator().goToPage(4);  // GPS Course: text and lines across the panel
        app_->sync();
    }

    void cleanup() { app_.reset(); }

    void readoutNamesPageByteBitAndState() {
        frame::Frame frame{};
        frame[293] = 0x5A;
        frame[1023] = 0x80;
        struct Case {
            QPoint pixel;
            QString text;
        };
        const Case cases[] = {
            {{37, 22}, "x 37 · y 22 · Seite 2 · Byte 293 = 0x5A · Bit 6 · an"},
            {{37, 16}, "x 37 · y 16 · Seite 2 · Byte 293 = 0x5A · Bit 0 · aus"},
            {{37, 17}, "x 37 · y 17 · Seite 2 · Byte 293 = 0x5A · Bit 1 · an"},
            {{0, 0}, "x 0 · y 0 · Seite 0 · Byte 0 = 0x00 · Bit 0 · aus"},
            {{127, 63}, "x 127 · y 63 · Seite 7 · Byte 1023 = 0x80 · Bit 7 · an"},
        };
        for (const Case& c : cases) QCOMPARE(readoutText(frame.data(), c.pixel), c.text);
    }

    // The pointer anywhere on a device pixel's square, its top-left grid line included, names that
    // pixel, at the automatic factor, at "max. 4×" and with the grid on.
    void hoverReadsThePixelUnderThePointerAtEveryZoom() {
        struct Case {
            const char* name;
            int zoomItem;
            bool grid;
        };
        const Case cases[] = {{"auto", 0, false}, {"auto with grid", 0, true}, {"max 4 with grid", 1, true}};
        const QPoint pixels[] = {{0, 0}, {37, 22}, {127, 63}, {64, 8}};
        for (const Case& c : cases) {
            chooseZoom(c.zoomItem, c.grid);
            const PanelGeometry panel = view()->placement();
            for (const QPoint& pixel : pixels) {
                const QRectF square = panel.pixel(pixel);
                for (const QPointF& at : {square.center(), square.topLeft(), square.bottomRight() - QPointF(0.01, 0.01)}) {
                    hover(view(), at);
                    QVERIFY2(status() == readoutText(app_->simulator().buffer(), pixel),
                             qPrintable(QString("%1, pixel %2,%3: %4").arg(c.name).arg(pixel.x()).arg(pixel.y()).arg(status())));
                }
            }
        }
        QCOMPARE(view()->zoom(), 4);
    }

    void surroundAndLeavingShowTheDeviceStatus() {
        const QRectF panel = view()->placement().panel();
        hover(view(), centreOf({10, 10}));
        QVERIFY(status().startsWith("x 10 · y 10"));
        hover(view(), panel.topLeft() - QPointF(1, 1));
        QCOMPARE(status(), deviceStatus());
        hover(view(), centreOf({10, 10}));
        leave(view());
        QCOMPARE(status(), deviceStatus());
        app_->sync();  // the next refresh keeps it so
        QCOMPARE(status(), deviceStatus());
    }

    void aStillPointerReadsThePixelNowUnderItAfterAZoomChange() {
        const QPointF at = centreOf({40, 20});
        hover(view(), at);
        chooseZoom(1, false);
        const std::optional<QPoint> now = view()->placement().pixelAt(at);
        QVERIFY(now && *now != QPoint(40, 20));
        QCOMPARE(status(), readoutText(app_->simulator().buffer(), *now));
    }

    // Two clicks measure; the markers sit on the pinned pixels at any zoom; the pins outlast leaving.
    void pinsMeasureAndFollowTheZoom() {
        click(view(), centreOf({37, 22}));
        QCOMPARE(status(), readoutText(app_->simulator().buffer(), {37, 22}) + " | Markiert x 37 · y 22");
        click(view(), centreOf({49, 27}));
        const QString measured = "dx 12 · dy 5 · Rechteck 13 × 6 von (37, 22) bis (49, 27)";
        QCOMPARE(status(), readoutText(app_->simulator().buffer(), {49, 27}) + " | " + measured);

        for (int zoomItem : {0, 1}) {
            chooseZoom(zoomItem, false);
            const QImage picture = view()->grab().toImage();
            for (const QPoint& pin : {QPoint(37, 22), QPoint(49, 27)}) {
                const QRectF square = view()->placement().pixel(pin);
                const QPoint onOutline = (square.topLeft() + QPointF(1, square.height() / 2)).toPoint();
                QVERIFY2(picture.pixel(onOutline) == pinColour, qPrintable(QString("zoom item %1").arg(zoomItem)));
            }
        }

        leave(view());
        QCOMPARE(status(), deviceStatus() + " | " + measured);
        click(view(), centreOf({1, 1}), Qt::RightButton);
        leave(view());
        QCOMPARE(status(), deviceStatus());
        const QImage cleared = view()->grab().toImage();
        const QRectF square = view()->placement().pixel({37, 22});
        QVERIFY(cleared.pixel((square.topLeft() + QPointF(1, square.height() / 2)).toPoint()) != pinColour);
    }

    void clicksPinLiftAndRestart() {
        struct Case {
            const char* name;
            std::vector<QPoint> clicks;
            QString text;
        };
        const Case cases[] = {
            {"one", {{3, 4}}, "Markiert x 3 · y 4"},
            {"same pixel twice lifts the pin", {{3, 4}, {3, 4}}, ""},
            {"two", {{10, 20}, {3, 4}}, "dx -7 · dy -16 · Rechteck 8 × 17 von (3, 4) bis (10, 20)"},
            {"a third starts again", {{10, 20}, {3, 4}, {5, 6}}, "Markiert x 5 · y 6"},
            {"same row", {{0, 9}, {127, 9}}, "dx 127 · dy 0 · Rechteck 128 × 1 von (0, 9) bis (127, 9)"},
        };
        for (const Case& c : cases) {
            PixelPins pins;
            for (const QPoint& pixel : c.clicks) pins.click(pixel);
            QVERIFY2(pins.text() == c.text, c.name);
        }
    }
};

DESKTOP_TEST(PixelReadoutTest)
#include "PixelReadoutTest.moc"
