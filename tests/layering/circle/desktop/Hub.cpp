#include "desktop/Hub.h"
#include "desktop/Part.h"
