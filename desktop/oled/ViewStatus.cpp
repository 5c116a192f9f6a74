#include "desktop/oled/ViewStatus.h"

#include "desktop/oled/FrameCompare.h"
#include "desktop/oled/OLEDView.h"
#include "desktop/oled/PixelReadout.h"

QString viewStatus(const OLEDView& view, const uint8_t* frame, const QString& deviceStatus) {
    QStringList parts{view.hovered() ? readoutText(frame, *view.hovered()) : deviceStatus};
    if (const QString pins = view.pins().text(); !pins.isEmpty()) parts << pins;
    if (view.keptFrame) parts << differenceText(frame::difference(view.keptFrame->data(), frame));
    return parts.join(QStringLiteral(" | "));
}
