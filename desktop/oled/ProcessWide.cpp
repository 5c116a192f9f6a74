#include "desktop/oled/ProcessWide.h"

Simulator* model = nullptr;
bool renderLayouts = false;
