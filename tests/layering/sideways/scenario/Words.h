#pragma once

#include "scenario/read/Compiler.h"
