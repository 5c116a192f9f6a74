#include "desktop/ProcessWide.h"

Simulator* model = nullptr;
bool renderLayouts = false;
