#include "python/module/FrameText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <unordered_map>

#include "device/display/ClassicFont.h"
#include "frame/Frame.h"

namespace frame_text {

namespace {

constexpr int cellColumns = 6;  // five glyph columns and the spacing column
constexpr int cellRows = 8;

// The characters the device's text drawing puts on the panel, with the byte it draws for each:
// printable ASCII and the German letters at their code page 437 places.
struct Glyph {
    uint8_t drawn;
    const char* text;
};

std::vector<Glyph> glyphs() {
    std::vector<Glyph> all;
    static char ascii[128][2];
    for (int c = 33; c < 127; ++c) {
        ascii[c][0] = static_cast<char>(c);
        all.push_back({static_cast<uint8_t>(c), ascii[c]});
    }
    all.push_back({0x84, "\u00e4"});
    all.push_back({0x94, "\u00f6"});
    all.push_back({0x81, "\u00fc"});
    all.push_back({0xE1, "\u00df"});
    return all;
}

// A glyph's five columns (bit 0 the top row) as one key. The device's display draws in code page 437
// mode: a byte is its own glyph.
uint64_t columnsKey(const uint8_t* columns) {
    uint64_t key = 0;
    for (int i = 0; i < classicFontColumns; ++i) key |= uint64_t{columns[i]} << (8 * i);
    return key;
}

const std::unordered_map<uint64_t, const char*>& glyphByColumns() {
    static const std::unordered_map<uint64_t, const char*> table = [] {
        std::unordered_map<uint64_t, const char*> byColumns;
        for (const Glyph& glyph : glyphs()) {
            byColumns.emplace(columnsKey(&classicFont[glyph.drawn * classicFontColumns]), glyph.text);
        }
        return byColumns;
    }();
    return table;
}

class Cells {
public:
    explicit Cells(const uint8_t* frame) : frame_(frame) {}

    // The pixel as the polarity sees it: lit is "ink".
    bool ink(int x, int y, bool inverted) const { return frame::lit(frame_, x, y) != inverted; }

    // A size × size block all ink, all background, or mixed (-1).
    int block(int x, int y, int size, bool inverted) const {
        const bool first = ink(x, y, inverted);
        for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) {
                if (ink(x + dx, y + dy, inverted) != first) return -1;
            }
        }
        return first;
    }

    // The cell's glyph columns, or none when a block is mixed or the spacing column has ink.
    std::optional<std::array<uint8_t, classicFontColumns>> columns(int x, int y, int size, bool inverted) const {
        if (x < 0 || y < 0 || x + classicFontColumns * size > frame::width || y + cellRows * size > frame::height) {
            return std::nullopt;
        }
        std::array<uint8_t, classicFontColumns> bits{};
        for (int column = 0; column <= classicFontColumns; ++column) {
            const int left = x + column * size;
            if (left + size > frame::width) break;  // a row that ends at the panel's edge
            for (int row = 0; row < cellRows; ++row) {
                const int value = block(left, y + row * size, size, inverted);
                if (value < 0 || (column == classicFontColumns && value)) return std::nullopt;
                if (column < classicFontColumns && value) bits[column] |= static_cast<uint8_t>(1u << row);
            }
        }
        return bits;
    }

    // The glyph the cell shows, " " for a blank cell, or none.
    const char* glyph(int x, int y, int size, bool inverted) const {
        const auto bits = columns(x, y, size, inverted);
        if (!bits) return nullptr;
        if (std::all_of(bits->begin(), bits->end(), [](uint8_t b) { return b == 0; })) return " ";
        const auto found = glyphByColumns().find(columnsKey(bits->data()));
        return found == glyphByColumns().end() ? nullptr : found->second;
    }

private:
    const uint8_t* frame_;
};

size_t characters(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

bool overlap(const Row& a, const Row& b) {
    const auto right = [](const Row& row) { return row.x + static_cast<int>(characters(row.text)) * cellColumns * row.size; };
    return a.x < right(b) && b.x < right(a) && a.y < b.y + cellRows * b.size && b.y < a.y + cellRows * a.size;
}

// A glyph seen a row or two off its text is part of that text (a P cut at its foot reads as a p):
// of rows that overlap, the longer stays.
std::vector<Row> withoutOverlaps(std::vector<Row> found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Row& a, const Row& b) { return characters(a.text) > characters(b.text); });
    std::vector<Row> kept;
    for (Row& row : found) {
        if (std::none_of(kept.begin(), kept.end(), [&row](const Row& other) { return overlap(row, other); })) {
            kept.push_back(std::move(row));
        }
    }
    return kept;
}

bool hasLetterOrDigit(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80); });
}

}  // namespace

std::vector<Row> rows(const uint8_t* frame) {
    const Cells cells(frame);
    std::vector<Row> found;
    for (const int size : {1, 2}) {
        for (const bool inverted : {false, true}) {
            std::map<std::pair<int, int>, bool> taken;  // (y, x) of cells already in a row
            for (int y = 0; y + cellRows * size <= frame::height; ++y) {
                for (int x = 0; x + classicFontColumns * size <= frame::width; ++x) {
                    if (taken.count({y, x})) continue;
                    const char* first = cells.glyph(x, y, size, inverted);
                    if (!first || first[0] == ' ') continue;
                    Row row{first, x, y, size, inverted};
                    taken[{y, x}] = true;
                    // Further glyphs one cell on; up to two blank cells between words.
                    for (int at = x + cellColumns * size;;) {
                        int blanks = 0;
                        const char* next = cells.glyph(at, y, size, inverted);
                        while (next && next[0] == ' ' && blanks < 2) {
                            ++blanks;
                            next = cells.glyph(at + blanks * cellColumns * size, y, size, inverted);
                        }
                        if (!next || next[0] == ' ') break;
                        row.text.append(static_cast<size_t>(blanks), ' ');
                        row.text += next;
                        at += blanks * cellColumns * size;
                        taken[{y, at}] = true;
                        at += cellColumns * size;
                    }
                    if (hasLetterOrDigit(row.text)) found.push_back(std::move(row));
                }
            }
        }
    }
    found = withoutOverlaps(std::move(found));
    std::sort(found.begin(), found.end(), [](const Row& a, const Row& b) { return std::pair{a.y, a.x} < std::pair{b.y, b.x}; });
    return found;
}

}  // namespace frame_text
