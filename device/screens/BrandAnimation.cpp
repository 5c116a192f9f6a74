#include "device/screens/BrandAnimation.h"

#include <cstdlib>

namespace varnel {

const uint8_t lion[lionHeight * lionWidth / 8] = {
    0x00, 0x00, 0x02, 0x00,  //  0 ......................#.........
    0x00, 0x00, 0x66, 0x00,  //  1 .................##..##.........
    0x00, 0x00, 0x3E, 0x00,  //  2 ..................#####.........
    0x00, 0x3E, 0x0C, 0x00,  //  3 ..........#####.....##..........
    0x00, 0x7F, 0x87, 0x00,  //  4 .........########....###........
    0x00, 0x7F, 0xE7, 0xC0,  //  5 .........##########..#####......
    0x00, 0x7F, 0xF3, 0x80,  //  6 .........###########..###.......
    0x00, 0xCF, 0xF1, 0x00,  //  7 ........##..########...#........
    0x00, 0x87, 0xF8, 0x00,  //  8 ........#....########...........
    0x00, 0xE7, 0xFC, 0x00,  //  9 ........###..#########..........
    0x03, 0xE7, 0xFF, 0x00,  // 10 ......#####..###########........
    0x0F, 0xF3, 0xFF, 0x80,  // 11 ....########..###########.......
    0x1F, 0xF3, 0xFF, 0x80,  // 12 ...#########..###########.......
    0x7E, 0x30, 0xFF, 0xC0,  // 13 .######...##....##########......
    0xFF, 0x71, 0xFF, 0xC0,  // 14 ########.###...###########......
    0xFF, 0xF3, 0xFF, 0xE0,  // 15 ############..#############.....
    0xFF, 0xF3, 0xFF, 0xF0,  // 16 ############..##############....
    0xFF, 0xE7, 0xFF, 0xE0,  // 17 ###########..##############.....
    0xFF, 0xE7, 0xFF, 0xC0,  // 18 ###########..#############......
    0x3F, 0xE7, 0xFF, 0x00,  // 19 ..#########..###########........
    0x0F, 0xCF, 0xFC, 0x00,  // 20 ....######..##########..........
    0x07, 0x8F, 0xF8, 0x00,  // 21 .....####...#########...........
    0x4F, 0x1F, 0xE1, 0x00,  // 22 .#..####...########....#........
    0x7E, 0x3F, 0xC3, 0x00,  // 23 .######...########....##........
    0x7C, 0x7F, 0x07, 0x00,  // 24 .#####...#######.....###........
    0x78, 0xFF, 0x1F, 0x00,  // 25 .####...########...#####........
    0x71, 0xFF, 0x3F, 0x00,  // 26 .###...#########..######........
    0x23, 0xFF, 0x7E, 0x00,  // 27 ..#...##########.######.........
    0x07, 0xFF, 0xFC, 0x00,  // 28 .....#################..........
    0x0F, 0xFF, 0xFC, 0x00,  // 29 ....##################..........
    0x1F, 0xFF, 0xF8, 0x00,  // 30 ...##################...........
    0x3F, 0xFF, 0xF0, 0x00,  // 31 ..##################............
    0x3F, 0xFF, 0xE0, 0x00,  // 32 ..#################.............
    0x3B, 0xFF, 0x80, 0x00,  // 33 ..###.###########...............
    0x13, 0xFF, 0x00, 0x00,  // 34 ...#..##########................
    0x01, 0xFC, 0x00, 0x00,  // 35 .......#######..................
    0x01, 0xF0, 0x00, 0x00,  // 36 .......#####....................
    0x01, 0xE0, 0x00, 0x00,  // 37 .......####.....................
    0x00, 0x80, 0x00, 0x00,  // 38 ........#.......................
    0x00, 0x00, 0x00, 0x00,  // 39 ................................
};

namespace {

constexpr uint16_t finalPhase = 2100;
constexpr uint16_t holdFromMs = 2500;
constexpr int headRows = 8;  // rows 0..7: top of the head and tip of the tail

// One radio arc: a column of single pixels bending away from the lion around row 27.
struct Arc {
    uint16_t from;
    int top;
    int bottom;
    int x;          // column where the arc is nearest the lion's middle row
    int innerSpan;  // rows within this distance of the middle sit at x
    int outerSpan;  // rows within this distance sit at x + 1, farther ones at x + 2
};

constexpr int arcMiddleRow = 27;
constexpr Arc arcs[] = {
    {1200, 19, 35, 30, 2, 6},
    {1400, 16, 38, 27, 3, 8},
    {1600, 13, 41, 24, 4, 10},
};

static_assert(lionWidth == 32, "a row of the lion is one 32-bit word");

// Row cy of the lion as 32 bits, bit 31 the leftmost pixel; 0 outside the bitmap.
uint32_t lionRow(int cy) {
    if (cy < 0 || cy >= lionHeight) return 0;
    const uint8_t* row = lion + cy * (lionWidth / 8);
    return uint32_t{row[0]} << 24 | uint32_t{row[1]} << 16 | uint32_t{row[2]} << 8 | row[3];
}

// Interior pixels of row cy: all four neighbours set and not on the bitmap's border.
uint32_t interiorOf(int cy) {
    if (cy < 1 || cy > lionHeight - 2) return 0;
    const uint32_t row = lionRow(cy);
    constexpr uint32_t innerColumns = 0x7FFFFFFEu;  // columns 1 .. width - 2
    return (row >> 1) & (row << 1) & lionRow(cy - 1) & lionRow(cy + 1) & innerColumns;
}

// The set lion pixels of row cy that belong to the picture at phase c: outline first, then the
// body, top last.
uint32_t shownRow(int cy, int c) {
    const uint32_t row = lionRow(cy);
    const bool topShown = c >= 1100 && c != 1500;
    if (cy < headRows) return topShown ? row : 0;
    if (c >= 1000) return row;
    const uint32_t outline = row & ~interiorOf(cy);
    if (c < 500) return cy <= (32 * c - 3200) / 400 + 8 ? outline : 0;
    return cy <= (32 * c - 16000) / 500 + 8 ? row : outline;
}

// The pixels shown at phase c as one bitmap of the lion's size, drawn in one call.
void drawLion(DisplayDriver& display, int c) {
    uint8_t shown[lionHeight * lionWidth / 8];
    for (int cy = 0; cy < lionHeight; ++cy) {
        const uint32_t row = shownRow(cy, c);
        for (int k = 0; k < 4; ++k) shown[cy * 4 + k] = static_cast<uint8_t>(row >> (24 - 8 * k));
    }
    display.drawXbm(lionX, lionY, shown, lionWidth, lionHeight);
}

void drawArc(DisplayDriver& display, const Arc& arc) {
    for (int y = arc.top; y <= arc.bottom; ++y) {
        const int d = std::abs(y - arcMiddleRow);
        const int x = arc.x + (d <= arc.innerSpan ? 0 : (d <= arc.outerSpan ? 1 : 2));
        display.fillRect(x, y, 1, 1);
    }
}

}  // namespace

bool render(DisplayDriver& display, uint16_t t) {
    // Whole 100 ms steps, so every t within a step draws the same frame.
    const int c = t >= holdFromMs ? finalPhase : (t / 100) * 100;
    if (c < 100) return true;
    display.setColor(1);
    drawLion(display, c);
    display.setTextSize(2);
    if (c >= 700) {
        display.setCursor(0, 22);
        display.print("VN");
    }
    if (c >= 1000) {
        display.setCursor(66, 22);
        display.print("Alert");
    }
    for (const Arc& arc : arcs) {
        if (c >= arc.from) drawArc(display, arc);
    }
    display.setTextSize(1);
    if (c >= 1800) display.drawTextCentered(64, 55, "Norrvale");
    return true;
}

}  // namespace varnel
