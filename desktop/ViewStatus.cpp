#include "desktop/ViewStatus.h"

#include "desktop/FrameCompare.h"
#include "desktop/OLEDView.h"
#include "desktop/PixelReadout.h"

QString viewStatus(const OLEDView& view, const uint8_t* frame, const QString& deviceStatus) {
    QStringList parts{view.hovered() ? readoutText(frame, *view.hovered()) : deviceStatus};
    if (const QString pins = view.pins().text(); !pins.isEmpty()) parts << pins;
    if (view.keptFrame) parts << differenceText(compareFrames(view.keptFrame->data(), frame));
    return parts.join(QStringLiteral(" | "));
}
