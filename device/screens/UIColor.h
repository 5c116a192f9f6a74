#pragma once

#include <cstdint>

// Colour roles of the screens; on this one-bit panel every role is either lit (1) or dark (0).
namespace UIColor {
constexpr uint16_t title_txt = 1;
constexpr uint16_t primary_txt = 1;
constexpr uint16_t secondary_txt = 1;
constexpr uint16_t warning_txt = 1;
constexpr uint16_t popup_txt = 1;
constexpr uint16_t corp_blue = 1;
constexpr uint16_t window_bkg = 0;
constexpr uint16_t title_bkg = 0;
constexpr uint16_t popup_bkg = 0;
}  // namespace UIColor
