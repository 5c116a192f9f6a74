#pragma once

// Constants of this build: one fixed brand with the classic interface, no pet selection.
namespace brand {

constexpr const char* appName = "Varnel";
constexpr const char* appSlug = "varnel";
constexpr bool classicUi = true;
constexpr bool kibbuUi = false;
constexpr bool fixedBrand = true;
constexpr bool cleanBrandMode = true;  // the window never shows legacy product names

}  // namespace brand
