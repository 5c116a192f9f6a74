#include "explore/ExploreCommand.h"

// --explore of a device whose Timezone page carries another title (tests/explore/CMakeLists.txt).
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] != "--explore") return 2;
    return explore::exploreCommand({arguments.begin() + 1, arguments.end()}, stdout);
}
