#include "tests/desktop/DesktopTests.h"

#include "mesh/LabelPlacement.h"
#include "desktop/mesh/MapScale.h"

#include <QtTest>

#include <random>

using label_placement::Box;
using label_placement::Label;

namespace {

constexpr double gap = 3;

struct Layout {
    std::vector<Label> labels;
    std::vector<Box> obstacles;
    Box area;
};

QString describe(const Box& box) {
    return QStringLiteral("(%1, %2, %3 x %4)").arg(box.left).arg(box.top).arg(box.width).arg(box.height);
}

// Names of 2 to 40 characters' width and marks of the map's sizes, anywhere in the area.
Label randomLabel(std::mt19937& random, double x, double y) {
    const double half = std::uniform_real_distribution<double>(6, 12)(random);
    return {{x - half, y - half, 2 * half, 2 * half},
            std::uniform_real_distribution<double>(12, 240)(random),
            std::uniform_real_distribution<double>(12, 18)(random)};
}

// Every broken promise of a placement: a box off its node's spots, outside the area, or over a
// mark, an obstacle or another name. Empty when the placement keeps them all.
QString brokenPromise(const Layout& layout, const std::vector<std::optional<Box>>& placed) {
    if (placed.size() != layout.labels.size()) return QStringLiteral("a box per label");
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i]) continue;
        const Box& box = *placed[i];
        bool atASpot = false;
        for (label_placement::Spot spot : label_placement::spots) {
            atASpot = atASpot || label_placement::labelBox(layout.labels[i], spot, gap) == box;
        }
        if (!atASpot) return QStringLiteral("label %1 %2 is at none of its spots").arg(i).arg(describe(box));
        if (!layout.area.contains(box)) return QStringLiteral("label %1 %2 leaves the area").arg(i).arg(describe(box));
        for (size_t j = 0; j < placed.size(); ++j) {
            if (layout.labels[j].mark.overlaps(box)) {
                return QStringLiteral("label %1 %2 covers mark %3 %4")
                    .arg(i)
                    .arg(describe(box))
                    .arg(j)
                    .arg(describe(layout.labels[j].mark));
            }
            if (j != i && placed[j] && placed[j]->overlaps(box)) {
                return QStringLiteral("labels %1 and %2 overlap at %3").arg(i).arg(j).arg(describe(box));
            }
        }
        for (const Box& obstacle : layout.obstacles) {
            if (obstacle.overlaps(box)) return QStringLiteral("label %1 %2 covers an obstacle").arg(i).arg(describe(box));
        }
    }
    return {};
}

}  // namespace

class LabelPlacementTest : public QObject {
    Q_OBJECT

private slots:
    // Any layout, crowded or not, with a corner or two kept free: what is placed keeps every promise,
    // and a crowd still gets most of its names.
    void placedNamesCoverNothingInRandomLayouts() {
        std::mt19937 random(35);
        int placedInTotal = 0, labelsInTotal = 0;
        for (int round = 0; round < 600; ++round) {
            const int count = std::uniform_int_distribution<int>(2, 64)(random);
            Layout layout;
            layout.area = {0, 0, std::uniform_real_distribution<double>(240, 1200)(random),
                           std::uniform_real_distribution<double>(180, 800)(random)};
            std::uniform_real_distribution<double> x(0, layout.area.width), y(0, layout.area.height);
            for (int i = 0; i < count; ++i) layout.labels.push_back(randomLabel(random, x(random), y(random)));
            for (int i = std::uniform_int_distribution<int>(0, 2)(random); i > 0; --i) {
                layout.obstacles.push_back({x(random), y(random), 150, 24});
            }
            const std::vector<std::optional<Box>> placed = label_placement::placeLabels(layout.labels, layout.obstacles,
                                                                                       layout.area, gap);
            const QString broken = brokenPromise(layout, placed);
            QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("round %1, %2 nodes: %3").arg(round).arg(count).arg(broken)));
            labelsInTotal += count;
            for (const auto& box : placed) placedInTotal += box.has_value();
        }
        // Not a promise but a guard against a placement that gives up early: most names find room.
        QVERIFY2(placedInTotal > labelsInTotal * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2").arg(placedInTotal).arg(labelsInTotal)));
    }

    // Nodes with room around them (a name's width and height apart, away from the edges, with the
    // corners' obstacles outside that room): every name is placed, and below its node.
    void sparseLayoutsPlaceEveryNameBelowItsNode() {
        std::mt19937 random(3535);
        for (int round = 0; round < 300; ++round) {
            const int count = std::uniform_int_distribution<int>(2, 64)(random);
            Layout layout;
            layout.area = {0, 0, 2400, 1600};
            layout.obstacles = {{0, 1570, 180, 24}, {0, 0, 360, 16}};
            constexpr double widest = 120, room = widest + 18 + 2 * 12 + 2 * gap;  // name, height, marks, gaps
            std::uniform_real_distribution<double> x(room, layout.area.width - room), y(room, layout.area.height - room);
            for (int tries = 0; int(layout.labels.size()) < count && tries < 10000; ++tries) {
                const double atX = x(random), atY = y(random);
                bool free = true;
                for (const Label& other : layout.labels) {
                    const double dx = other.mark.left + other.mark.width / 2 - atX;
                    const double dy = other.mark.top + other.mark.height / 2 - atY;
                    free = free && std::hypot(dx, dy) >= room;
                }
                if (!free) continue;
                Label label = randomLabel(random, atX, atY);
                label.width = std::min(label.width, widest);
                layout.labels.push_back(label);
            }
            const std::vector<std::optional<Box>> placed = label_placement::placeLabels(layout.labels, layout.obstacles,
                                                                                       layout.area, gap);
            QVERIFY2(brokenPromise(layout, placed).isEmpty(), qPrintable(brokenPromise(layout, placed)));
            for (size_t i = 0; i < placed.size(); ++i) {
                QVERIFY2(placed[i], qPrintable(QStringLiteral("round %1: label %2 left out").arg(round).arg(i)));
                QCOMPARE(*placed[i], label_placement::labelBox(layout.labels[i], label_placement::Spot::Below, gap));
            }
        }
    }

    // The second node stands at the map's right edge: its name fits only below to the left, where
    // the first node's name would go by preference. The name with fewer spots goes first, and the
    // first node's name goes to its left.
    void aNameMakesWayForOneWithFewerSpots() {
        const Layout layout{{{{100, 10, 20, 20}, 60, 14}, {{150, 10, 20, 20}, 60, 14}}, {}, {0, 0, 175, 60}};
        const std::vector<std::optional<Box>> placed = label_placement::placeLabels(layout.labels, layout.obstacles,
                                                                                   layout.area, gap);
        QVERIFY(brokenPromise(layout, placed).isEmpty());
        QVERIFY(placed[0] && placed[1]);
        QCOMPARE(*placed[0], label_placement::labelBox(layout.labels[0], label_placement::Spot::Left, gap));
        QCOMPARE(*placed[1], label_placement::labelBox(layout.labels[1], label_placement::Spot::BelowLeft, gap));
    }

    // A crowd of names around one spot: the one of the lowest rank (a device among relays) is written,
    // though it comes last and has no fewer spots than the rest.
    void aLowerRankIsNamedFirstInACrowd() {
        Layout layout{{}, {}, {0, 0, 400, 300}};
        for (int i = 0; i < 12; ++i) layout.labels.push_back({{190.0 + i % 3, 140.0 + i / 3, 16, 16}, 120, 14, 3});
        layout.labels.push_back({{191, 141, 16, 16}, 120, 14, 1});
        const std::vector<std::optional<Box>> placed = label_placement::placeLabels(layout.labels, layout.obstacles,
                                                                                   layout.area, gap);
        QVERIFY(brokenPromise(layout, placed).isEmpty());
        QVERIFY(placed.back().has_value());
        QVERIFY(std::count_if(placed.begin(), placed.end(), [](const auto& box) { return !box; }) > 0);
    }

    void scaleBarLengthsAreRound() {
        struct Case {
            double atMost;
            double length;
            const char* text;
        };
        const Case cases[] = {{0.3, 1, "1 m"},      {1, 1, "1 m"},          {1.9, 1, "1 m"},      {4.99, 2, "2 m"},
                              {5, 5, "5 m"},        {99.9, 50, "50 m"},     {100, 100, "100 m"},  {499, 200, "200 m"},
                              {999.99, 500, "500 m"}, {1000, 1000, "1 km"}, {1999, 1000, "1 km"}, {2000, 2000, "2 km"},
                              {7300, 5000, "5 km"}, {12000, 10000, "10 km"}};
        for (const Case& c : cases) {
            const double length = map_scale::roundLength(c.atMost);
            QVERIFY2(length == c.length, qPrintable(QStringLiteral("%1: %2").arg(c.atMost).arg(length)));
            QCOMPARE(QString::fromStdString(map_scale::lengthText(length)), QString::fromUtf8(c.text));
        }
        // A range as the map writes it: whole metres, then kilometres to a tenth with a decimal comma.
        for (const auto& [metres, text] : {std::pair{0.4, "0 m"}, {999.4, "999 m"}, {999.6, "1 km"}, {3216.3, "3,2 km"},
                                           {1901, "1,9 km"}, {20049, "20 km"}}) {
            QCOMPARE(QString::fromStdString(map_scale::lengthText(metres)), QString::fromUtf8(text));
        }
    }
};

DESKTOP_TEST(LabelPlacementTest)
#include "LabelPlacementTest.moc"
