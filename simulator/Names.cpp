/*
 * Translates between the words the front ends use and the values the device works with: key codes,
 * test events, home pages, screens and lock phases. Keys and events go through the row tables with
 * rowWhere() and fieldOf(), so one row serves both directions, while page names are asked of
 * Simulator. A lookup that finds nothing gives an empty optional or nullptr. nearest() works on
 * lists such as those keyNames() and pageNames() build, and picks the candidate with the smallest
 * edit distance.
 */
#include "simulator/Names.h"

#include "simulator/EventTable.h"
#include "simulator/RowSearch.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace names {

namespace {

// screenName() picks from this array by fixed index, so the order must stay home, splash, preview.
constexpr const char* screenTable[] = {"home", "splash", "preview"};
constexpr const char* lockPhaseTable[] = {"unlocked", "closing", "locked", "opening", "open"};

// tolower() is undefined for negative values other than EOF, which a UTF-8 byte becomes where char
// is signed; the cast to unsigned char prevents that.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Edits between a and b, any letter case, where swapping two neighbours counts as one edit.
size_t editDistance(std::string_view a, std::string_view b) {
    const size_t width = b.size() + 1;
    std::vector<size_t> rows(3 * width);  // the row before last, the last and the current one
    size_t* older = rows.data();
    size_t* previous = older + width;
    size_t* current = previous + width;
    // Getting from nothing to the first j letters of b takes j insertions.
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            current[j] = std::min({previous[j - 1] + (same ? 0 : 1), previous[j] + 1, current[j - 1] + 1});
            // For "wiat" against "wait" this holds at i = 3, j = 3: older[1] is 0, so the swap
            // costs 1 where two replacements would cost 2.
            const bool swapped = i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                                 lower(a[i - 2]) == lower(b[j - 1]);
            if (swapped) current[j] = std::min(current[j], older[j - 2] + 1);
        }
        // After both swaps previous is the row just filled, older the one before it, and current
        // the stale row to overwrite. The result is therefore read from previous, which is also
        // right when a is empty.
        std::swap(older, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

template <typename Table>
std::vector<std::string> namesOf(const Table& table) {
    std::vector<std::string> result;
    for (const auto& entry : table) result.emplace_back(entry.name);
    return result;
}

}  // namespace

std::optional<uint8_t> keyCode(std::string_view name) {
    // The field is compared with a string_view, so the characters count and not the pointers.
    // Letter case matters here: "Up" finds nothing.
    return fieldOf(rowWhere(keyTable, &KeyEntry::name, name), &KeyEntry::code);
}

const char* keyName(uint8_t code) {
    return fieldOf(rowWhere(keyTable, &KeyEntry::code, code), &KeyEntry::name).value_or(nullptr);
}

std::optional<Simulator::Event> eventNamed(std::string_view name) {
    return fieldOf(rowWhere(eventTable, &EventRow::name, name), &EventRow::event);
}

const char* eventName(Simulator::Event event) {
    return fieldOf(rowWhere(eventTable, &EventRow::event, event), &EventRow::name).value_or(nullptr);
}

std::optional<int> pageNamed(std::string_view nameOrNumber) {
    // At most two digits count as a number, so "07" is page 7, while "100" is looked up as a name.
    // A number beyond the last page is refused without trying the names.
    const bool number = !nameOrNumber.empty() && nameOrNumber.size() <= 2 &&
                        std::all_of(nameOrNumber.begin(), nameOrNumber.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    if (number) {
        int page = 0;
        for (char c : nameOrNumber) page = page * 10 + (c - '0');
        if (page < Simulator::pageCount()) return page;
        return std::nullopt;
    }
    for (int page = 0; page < Simulator::pageCount(); ++page) {
        if (sameIgnoringCase(nameOrNumber, Simulator::pageName(page))) return page;
    }
    return std::nullopt;
}

const char* screenName(const Simulator& simulator) {
    if (simulator.booting()) return screenTable[1];
    if (simulator.previewShown()) return screenTable[2];
    return screenTable[0];
}

const char* lockPhaseName(int phase) {
    constexpr int phases = sizeof lockPhaseTable / sizeof lockPhaseTable[0];
    return phase >= 0 && phase < phases ? lockPhaseTable[phase] : nullptr;
}

std::vector<std::string> keyNames() { return namesOf(keyTable); }
std::vector<std::string> eventNames() { return namesOf(eventTable); }
std::vector<std::string> screenNames() { return {std::begin(screenTable), std::end(screenTable)}; }
std::vector<std::string> lockPhaseNames() { return {std::begin(lockPhaseTable), std::end(lockPhaseTable)}; }

std::vector<std::string> pageNames() {
    std::vector<std::string> result;
    for (int page = 0; page < Simulator::pageCount(); ++page) result.emplace_back(Simulator::pageName(page));
    return result;
}

std::string nearest(std::string_view word, const std::vector<std::string>& candidates) {
    // A third of the word may be wrong (at least two edits, but never the whole word), so
    // "rx-paket" finds "rx-packet" and "wiat" finds "wait", while "xyz" suggests nothing.
    if (word.empty()) return {};
    // Eight letters allow max(2, 8 / 3) = 2 edits and twelve allow 4. A single letter allows 0, so
    // only its other case can match. The subtraction would wrap for an empty word, which is why
    // that returned above.
    const size_t allowed = std::min(std::max<size_t>(2, word.size() / 3), word.size() - 1);
    const std::string* best = nullptr;
    // Starting one above the limit lets the single comparison below enforce it; of equally close
    // candidates the first one stays.
    size_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        const size_t distance = editDistance(word, candidate);
        if (distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    return best ? *best : std::string();
}

}  // namespace names
