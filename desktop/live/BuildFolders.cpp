#include "desktop/live/BuildFolders.h"

const char* builtFromFolder() { return VARNEL_SOURCE_DIR; }
const char* builtInFolder() { return VARNEL_BUILD_DIR; }
