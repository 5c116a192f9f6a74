#include "selftest/Scenarios.h"

#include "device/display/TextRows.h"
#include "selftest/Expect.h"

#include <cstdint>

namespace selftest {

namespace {

void lineBreaksAndExactWidthLines() {
    using kibbus::wrappedTextLines;
    expect(wrappedTextLines("A\nB") == 2 && wrappedTextLines("A\r\nB") == 2 && wrappedTextLines("A\n\nB") == 3,
           "Received line breaks are preserved");
    const char* twoRows = "A\nB";
    expect(wrappedTextLines("123456789012345678901\nB") == 2 && kibbus::nextRow(twoRows) == twoRows + 2,
           "Exact-width lines do not produce an extra blank row");
}

// The facade's MENU level rule on a synthetic trace: released for 10 ms, then held for good.
void debounceRuleOnHeldButton() {
    bool lastRaw = false;
    bool debounced = false;
    uint32_t lastChange = 0;
    int presses = 0;
    for (uint32_t t = 0; t < 2000; ++t) {
        const bool raw = t > 9;
        if (raw != lastRaw) lastChange = t;
        if (raw != debounced && t - lastChange > 24) {
            debounced = raw;
            if (debounced) ++presses;
        }
        lastRaw = raw;
    }
    expect(presses == 1, "A held menu button produces one debounced press");
}

}  // namespace

void textRowsAndHeldButton(SelfTestRun&) {
    lineBreaksAndExactWidthLines();
    debounceRuleOnHeldButton();
}

}  // namespace selftest
