#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <optional>

#include "desktop/oled/PixelReadout.h"
#include "desktop/oled/ViewChoices.h"

#include <cstdint>

// What a running window hands to the new build that takes over: the file its session is kept in
// (a mesh window's with its mesh), written at the moment handed over, for the new build to replay
// to that moment and go on in; the window's place, controls and pinned pixels, the frames it
// showed and the build time.
struct LiveHandover {
    QString sessionFile;
    uint64_t sessionMs = 0;  // the simulated moment, since the session began
    QRect geometry;          // the window's frame on the screen
    view_choices::ViewState view;
    PixelPins pins;          // the pixels marked on the panel
    QByteArray frame;        // the 1024 bytes the old build showed at that moment, one after another per device of a mesh
    double buildSeconds = 0;
};

// The handover as a JSON file, and back; reading names the problem of a broken file.
QByteArray handoverJson(const LiveHandover& handover);
std::optional<LiveHandover> readHandover(const QByteArray& json, QString* problem);
