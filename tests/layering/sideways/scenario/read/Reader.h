#pragma once

#include "scenario/play/Player.h"
#include "scenario/write/ActionText.h"
#include "scenario/Scenario.h"
