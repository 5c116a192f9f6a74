#include "tests/desktop/DesktopTests.h"
#include "desktop/kit/LabButton.h"
#include "desktop/kit/LabLook.h"
#include "desktop/kit/LabPopup.h"
#include "desktop/kit/LabSegments.h"

#include <QImage>
#include <QtTest>

namespace {

// The control painted on black, so that only its plates and text show.
QImage picture(QWidget& widget, QSize size) {
    widget.resize(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Columns holding text pixels (bright enough to be the white ink) within [fromX, toX), or an empty range.
std::pair<int, int> whiteColumns(const QImage& image, int fromX, int toX) {
    int first = toX, last = fromX - 1;
    for (int x = fromX; x < toX; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 160) continue;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    return {first, last};
}

} // namespace

class LabControlsTest : public QObject {
    Q_OBJECT

private slots:
    void pushButtonIsBlueOnlyWhileHeld() {
        LabButton button("RESET");
        const QSize size(100, 24);
        QCOMPARE(picture(button, size).pixel(6, 12), lab::plateNormal);
        button.setDown(true);
        QCOMPARE(picture(button, size).pixel(6, 12), lab::plateActive);
        button.setDown(false);
        QCOMPARE(picture(button, size).pixel(6, 12), lab::plateNormal);
    }

    void checkboxShowsARoundBoxAndCentresItsTitle() {
        LabButton box("Pause");
        box.setCheckbox(true);
        const QSize size(120, 24);
        for (bool on : {false, true}) {
            box.setChecked(on);
            const QImage image = picture(box, size);
            QCOMPARE(image.pixel(8, 7), on ? lab::plateActive : lab::plateNormal);  // inside the circle
            QCOMPARE(image.pixel(2, 6), qRgb(0, 0, 0));  // a corner of the box stays empty: a circle, not a square
            const auto [markFrom, markTo] = whiteColumns(image, 0, 16);
            QCOMPARE(markFrom <= markTo, on);
            const auto [titleFrom, titleTo] = whiteColumns(image, 20, size.width());
            const double centre = (titleFrom + titleTo + 1) / 2.0;
            QVERIFY2(std::abs(centre - (20 + (size.width() - 20) / 2.0)) <= 2.0, qPrintable(QString::number(centre)));
        }
    }

    void popupWithoutSelectionShowsNoText() {
        LabPopup popup({"Auto", "max. 4×"});
        const QSize size(120, 24);
        auto [from, to] = whiteColumns(picture(popup, size), 0, size.width());
        QVERIFY(from <= to);
        popup.setCurrentIndex(-1);
        std::tie(from, to) = whiteColumns(picture(popup, size), 0, size.width());
        QVERIFY(from > to);
    }

    void segmentsShareTheWidthAndOnlyTheSelectedIsBlue() {
        LabSegments zone({"Luxembourg", "UTC"});
        zone.setSelectedSegment(1);
        const QImage image = picture(zone, {200, 24});
        QCOMPARE(zone.segmentRect(0), QRectF(0, 0, 100, 24));
        QCOMPARE(zone.segmentRect(1), QRectF(100, 0, 100, 24));
        QCOMPARE(image.pixel(6, 12), lab::plateNormal);
        QCOMPARE(image.pixel(106, 12), lab::plateActive);

        QSignalSpy chosen(&zone, &LabSegments::segmentChosen);
        QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(30, 12));
        QCOMPARE(zone.selectedSegment(), 0);
        QCOMPARE(chosen.size(), 1);
    }
};

DESKTOP_TEST(LabControlsTest)
#include "LabControlsTest.moc"
