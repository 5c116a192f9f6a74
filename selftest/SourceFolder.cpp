#include "selftest/SourceFolder.h"

#ifndef VARNEL_SOURCE_DIR
#define VARNEL_SOURCE_DIR "."  // a build that does not say where it came from reads relative to the cwd
#endif

namespace selftest {

const char* sourceFolder() { return VARNEL_SOURCE_DIR; }

}  // namespace selftest
