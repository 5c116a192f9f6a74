#pragma once

// The whole-number enlargement of the 128 x 64 display, the same in the window and the page.
namespace display_zoom {

// Free room kept on each side of the single display.
constexpr int margin = 20;
// Around each display of a mesh's grid, in the window and the page: the grid's gaps part them.
constexpr int tileMargin = 6;

// The largest factor that fits a width x height area with margin free on each side, at least 1,
// at most 12 (automatic, requestedZoom < 1) or at most requestedZoom.
int effectiveZoom(double width, double height, int requestedZoom, int margin);

}  // namespace display_zoom
