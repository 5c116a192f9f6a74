#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdint>

#include "desktop/oled/FrameCompare.h"
#include "desktop/oled/OLEDDrawing.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/oled/PageBands.h"
#include "desktop/oled/PanelLook.h"
#include "simulator/Simulator.h"

namespace {

constexpr int factor = 12;

// The home page as the window shows it at launch, or every pixel lit (the most squares to fill).
std::array<uint8_t, 1024> benchFrame(bool allLit) {
    std::array<uint8_t, 1024> frame{};
    if (allLit) {
        frame.fill(0xFF);
    } else {
        Simulator sim;
        std::copy(sim.buffer(), sim.buffer() + frame.size(), frame.begin());
    }
    return frame;
}

}  // namespace

// One paint of the OLED view at the largest factor; a 60 Hz frame allows 16.7 ms for everything.
static void BM_DrawOLED12(benchmark::State& state) {
    const bool allLit = state.range(0) == 1;
    const bool grid = state.range(1) == 1;
    const std::array<uint8_t, 1024> frame = benchFrame(allLit);
    const QRectF target(0, 0, 128 * factor + 2 * OLEDView::margin, 64 * factor + 2 * OLEDView::margin);
    QImage image(target.size().toSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        drawOLED(painter, frame.data(), target, factor, grid, OLEDView::margin);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(allLit ? "all lit" : "home page") + (grid ? ", grid" : ""));
}
BENCHMARK(BM_DrawOLED12)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// What one view aid adds to a repaint at the largest factor, on top of the panel itself.
static void BM_ViewAid12(benchmark::State& state) {
    const std::array<uint8_t, 1024> frame = benchFrame(false);
    const std::array<uint8_t, 1024> kept = benchFrame(true);  // every pixel differs somewhere
    const QRectF target(0, 0, 128 * factor + 2 * OLEDView::margin, 64 * factor + 2 * OLEDView::margin);
    const PanelGeometry panel = zoomedPanel(target, factor, OLEDView::margin);
    QImage image(target.size().toSize(), QImage::Format_RGB32);
    const char* labels[] = {"glow", "compare tint", "page bands, all marked"};
    for (auto _ : state) {
        QPainter painter(&image);
        switch (state.range(0)) {
        case 0:
            drawGlow(painter, frame.data(), PanelColour::YellowBlue, panel);
            break;
        case 1:
            drawDifference(painter, panel, kept.data(), frame.data());
            break;
        default:
            drawPageBands(painter, panel, 0xFF);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_ViewAid12)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Painting into an image needs the GUI layer but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
