#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>

class QPainter;
struct PanelGeometry;

// The colour the window paints lit pixels in; only the view changes, pictures and exports stay white.
enum class PanelColour { White, Blue, YellowBlue };

// The "Ansicht" menu's aids as one value, for every view of a panel (the single window's, each
// device's in the mesh window): they change only the picture, never the frame.
struct PanelAids {
    PanelColour colour = PanelColour::White;
    bool glow = false;
    bool pageBands = false;
    bool markChangedPages = false;
    bool physicalSize = false;
    bool operator==(const PanelAids&) const = default;
};

constexpr QRgb whiteLit = qRgb(255, 255, 255);
constexpr QRgb blueLit = qRgb(64, 176, 255);
constexpr QRgb yellowLit = qRgb(255, 214, 0);
constexpr int yellowRows = 16;  // the two-colour module's yellow strip, rows 0 to 15

QRgb litColour(PanelColour colour, int row);

// The frame as a 128 x 64 picture: lit pixels in the look's colour, dark pixels black.
QImage panelImage(const uint8_t* frame, PanelColour colour);

// A soft halo around lit pixels, laid over the dark ones without dimming anything already painted.
void drawGlow(QPainter& painter, const uint8_t* frame, PanelColour colour, const PanelGeometry& geometry);
