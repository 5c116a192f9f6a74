#include "tests/desktop/DesktopTests.h"
#include "frame/Frame.h"
#include "desktop/oled/OLEDDrawing.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr QRgb surround = qRgb(17, 17, 17);
constexpr QRgb gridGrey = qRgb(51, 51, 51);
constexpr QRgb outside = qRgb(200, 0, 0);  // paint left around the target

using Frame = frame::Frame;

void light(Frame& frame, int x, int y) { frame[(y / 8) * 128 + x] |= uint8_t(1u << (y % 8)); }

QImage draw(const Frame& frame, QSize image, const QRectF& target, int requestedZoom, bool grid) {
    QImage result(image, QImage::Format_RGB32);
    result.fill(outside);
    QPainter painter(&result);
    drawOLED(painter, frame.data(), target, requestedZoom, grid, 20);
    return result;
}

} // namespace

class OledDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void effectiveZoomTable() {
        struct Case {
            double width, height;
            int requested, margin, zoom;
        };
        const Case cases[] = {
            {1240, 700, 0, 20, 9},  {1240, 700, 4, 20, 4},  {1240, 700, 12, 20, 9}, {3000, 2000, 0, 20, 12},
            {3000, 2000, 16, 20, 16}, {150, 80, 0, 20, 1},  {100, 300, 0, 20, 1},   {295.9, 168, 0, 20, 1},
            {296, 168, 0, 20, 2},   {296, 167.9, 0, 20, 1}, {0, 0, 0, 20, 1},       {1240, 700, -3, 20, 9},
            {1240, 700, 0, 0, 9},   {1280, 640, 0, 0, 10},
        };
        for (const Case& c : cases) {
            QVERIFY2(display_zoom::effectiveZoom(c.width, c.height, c.requested, c.margin) == c.zoom,
                     qPrintable(QString("%1 x %2, requested %3, margin %4").arg(c.width).arg(c.height).arg(c.requested).arg(c.margin)));
        }
    }

    // Every pixel of the picture: lit squares white, the rest of the panel black, surround grey,
    // and nothing painted outside the target.
    void panelAndLitSquaresLandExactly() {
        struct Case {
            const char* name;
            QSize image;
            QRectF target;
            int requested;
            QPoint panelOrigin;  // in image coordinates
            int zoom;
        };
        const Case cases[] = {
            {"1240 x 700 automatic", {1240, 700}, {0, 0, 1240, 700}, 0, {44, 62}, 9},
            {"1240 x 700 at most 4", {1240, 700}, {0, 0, 1240, 700}, 4, {364, 222}, 4},
            {"150 x 80 offset target", {200, 120}, {30, 25, 150, 80}, 0, {41, 33}, 1},
            {"100 wide overhangs both edges", {100, 100}, {0, 0, 100, 100}, 0, {-14, 18}, 1},
        };
        Frame frame{};
        const QPoint lit[] = {{0, 0}, {127, 63}, {14, 9}, {64, 32}};
        for (const QPoint& p : lit) light(frame, p.x(), p.y());

        for (const Case& c : cases) {
            const QImage image = draw(frame, c.image, c.target, c.requested, false);
            const QRect target = c.target.toRect();
            const QRect panel(c.panelOrigin, QSize(128 * c.zoom, 64 * c.zoom));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    QRgb expected = outside;
                    if (target.contains(x, y)) expected = surround;
                    if (target.contains(x, y) && panel.contains(x, y)) {
                        const QPoint pixel((x - panel.x()) / c.zoom, (y - panel.y()) / c.zoom);
                        expected = std::find(std::begin(lit), std::end(lit), pixel) != std::end(lit)
                                       ? qRgb(255, 255, 255)
                                       : qRgb(0, 0, 0);
                    }
                    if (image.pixel(x, y) != expected)
                        QFAIL(qPrintable(QString("%1: pixel (%2, %3)").arg(c.name).arg(x).arg(y)));
                }
            }
        }
    }

    void gridFromFactorThreeOnly() {
        Frame frame{};
        light(frame, 1, 1);
        struct Case {
            QSize view;
            int zoom;
            bool gridDrawn;
        };
        const Case cases[] = {{{128 * 2 + 40, 64 * 2 + 40}, 2, false}, {{128 * 3 + 40, 64 * 3 + 40}, 3, true}};
        for (const Case& c : cases) {
            const QImage image = draw(frame, c.view, QRectF(QPointF(0, 0), c.view), 0, true);
            const QRect panel(20, 20, 128 * c.zoom, 64 * c.zoom);
            for (int y = panel.top(); y <= panel.bottom(); ++y) {
                for (int x = panel.left(); x <= panel.right(); ++x) {
                    const bool onLine = c.gridDrawn && ((x - 20) % c.zoom == 0 || (y - 20) % c.zoom == 0);
                    const bool litSquare = (x - 20) / c.zoom == 1 && (y - 20) / c.zoom == 1;
                    const QRgb expected = onLine ? gridGrey : litSquare ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                    if (image.pixel(x, y) != expected)
                        QFAIL(qPrintable(QString("factor %1: pixel (%2, %3)").arg(c.zoom).arg(x).arg(y)));
                }
            }
        }
    }

    void fitLabelNamesTheFactor() {
        QCOMPARE(oledFitText(9), QString("128 × 64 · 1 Bit · 1024 Byte · effektiv 9× · vollständig zentriert"));
    }
};

DESKTOP_TEST(OledDrawingTest)
#include "OledDrawingTest.moc"
