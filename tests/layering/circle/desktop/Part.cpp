#include "desktop/Part.h"
#include "desktop/Hub.h"
