#pragma once

#include "desktop/single/SimWindow.h"

// A small part that reaches up into the one-device window.
class LabKnob {};
