#pragma once

#include <QString>

#include <cstdint>

class OLEDView;

// The status line: the pixel under the pointer in place of the device's status, then the pins and
// the comparison with a kept frame when there are any, separated by " | ".
QString viewStatus(const OLEDView& view, const uint8_t* frame, const QString& deviceStatus);
