#pragma once

#include "desktop/single/SimApp.h"

// A mesh window part that reaches sideways into the one-device window's controller.
class NodeBadge {};
