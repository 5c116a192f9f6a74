#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/display/DesktopDisplay.h"
#include "device/hal/Clock.h"
#include "device/hal/DeviceRecords.h"
#include "device/keylock/KeyLock.h"
#include "device/messaging/DeviceQuickTx.h"
#include "device/messaging/MeshMessages.h"
#include "device/screens/HomeScreen.h"

// One text as it reached the panel: where print was called and what it printed.
struct Printed {
    int x;
    int y;
    std::string text;
    bool operator==(const Printed&) const = default;
};

inline void PrintTo(const Printed& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ") \"" << p.text << "\""; }

// A display that keeps the printed texts instead of pixels; widths follow the 6-pixel classic cell.
class TextRecorder final : public DisplayDriver {
public:
    TextRecorder() : DisplayDriver(128, 64) {}

    std::vector<Printed> prints;

    bool isOn() override { return true; }
    void turnOn() override {}
    void turnOff() override {}
    void clear() override {}
    void startFrame(uint16_t) override { prints.clear(); }
    void setTextSize(int size) override { textSize = std::max(size, 1); }
    void setColor(uint16_t) override {}
    void setCursor(int x, int y) override {
        cursorX = x;
        cursorY = y;
    }
    void print(const char* text) override {
        prints.push_back({cursorX, cursorY, text});
        cursorX += getTextWidth(text);
    }
    void printWordWrap(const char* text, int) override { print(text); }
    void fillRect(int, int, int, int) override {}
    void drawRect(int, int, int, int) override {}
    void drawXbm(int, int, const uint8_t*, int, int) override {}
    uint16_t getTextWidth(const char* text) override { return static_cast<uint16_t>(6 * textSize * std::strlen(text)); }
    void endFrame() override {}

private:
    int cursorX = 0;
    int cursorY = 0;
    int textSize = 1;
};

struct Rect {
    int x, y, w, h;
};
using Pixels = std::set<std::pair<int, int>>;

inline Pixels lit(const uint8_t* frame, Rect r) {
    Pixels out;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (frame[(y / 8) * 128 + x] & (1u << (y % 8))) out.insert({x, y});
    return out;
}

inline Pixels filled(Rect r) {
    Pixels out;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) out.insert({x, y});
    return out;
}

inline Pixels outlined(Rect r) {
    Pixels out;
    for (auto p : filled(r))
        if (p.first == r.x || p.first == r.x + r.w - 1 || p.second == r.y || p.second == r.y + r.h - 1) out.insert(p);
    return out;
}

// Pixels of a bitmap stored as rows, most significant bit leftmost.
inline Pixels bitmap(const uint8_t* bits, int x, int y, int w, int h) {
    Pixels out;
    const int stride = (w + 7) / 8;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (bits[row * stride + col / 8] & (0x80 >> (col % 8))) out.insert({x + col, y + row});
    return out;
}

inline Pixels operator+(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The pixels of a rectangle as rows of '#' and '.', so a failing comparison shows the picture.
inline std::string art(const Pixels& pixels, Rect r) {
    std::string out = "\n";
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) out += pixels.count({x, y}) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// A home screen over records built here and the device statics in their start state.
class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override { freshStart(); }

    // Statics and records as a newly built device has them.
    void freshStart() {
        simMillis = kibbus::kStartMillis;
        rtc_clock = kibbus::kStartUtc;
        kibbus::resetDeviceRecords(kibbus::kStartMillis);
        resetMeshMessages();
        kibbus::resetQuickTx();
        kibbus::keyLock().clear();
        task = UITaskState{};
        prefs = NodePrefs{};
        home = HomeScreen{&task, &rtc_clock, &sensors, &prefs};
    }
    void TearDown() override { kibbus::resetQuickTx(); }

    const uint8_t* frame() {
        display.startFrame(0);
        home.render(display);
        display.endFrame();
        return display.pixels;
    }

    // The texts below the title bar and the page dots.
    std::vector<Printed> bodyTexts() {
        recorder.startFrame(0);
        home.render(recorder);
        std::vector<Printed> body;
        for (const Printed& p : recorder.prints)
            if (p.y > 16) body.push_back(p);
        return body;
    }

    std::vector<Printed> allTexts() {
        recorder.startFrame(0);
        home.render(recorder);
        return recorder.prints;
    }

    void showPage(uint8_t page) {
        home.pageIndex = page;
        home.menuOpen = false;
    }

    NodePrefs prefs;
    UITaskState task;
    HomeScreen home{&task, &rtc_clock, &sensors, &prefs};
    DesktopDisplay display;
    TextRecorder recorder;
};
