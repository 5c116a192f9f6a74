/*
 * Defines the path from a build macro; the header's extern declaration gives this const external
 * linkage.
 */
#include "tests/simulator/DeviceLibraryPath.h"

const char* const deviceLibraryPath = VARNEL_DEVICE_LIBRARY;
