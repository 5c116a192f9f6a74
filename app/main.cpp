#include "selftest/SelfTest.h"

#ifdef VARNEL_HAS_DESKTOP
#include "desktop/DesktopApp.h"
#endif

#include <cstdio>
#include <cstring>

namespace {

constexpr const char helpText[] =
    "Kibbus Simulator \u2014 DEMO ONLY\n"
    "Arrows: joystick; Enter: select; Escape: back; Ctrl+R: reset.\n"
    "--self-test [output] | --bless [output] | --layout-screenshots";

constexpr const char defaultOutputDir[] = "build/screenshots";

bool is(const char* argument, const char* mode) { return std::strcmp(argument, mode) == 0; }

} // namespace

// Only the first argument picks the mode; anything unrecognised opens the window.
int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (is(mode, "--self-test") || is(mode, "--bless")) {
        return selftest::runTests(argc > 2 ? argv[2] : defaultOutputDir, is(mode, "--bless"));
    }
    if (is(mode, "--help")) {
        std::printf("%s\n", helpText);
        return 0;
    }
#ifdef VARNEL_HAS_DESKTOP
    // The toolkit sees the program name only, so later arguments (-platform, -reverse) stay without effect.
    const int programNameOnly = argc > 0 ? 1 : 0;
    return runDesktop(programNameOnly, argv, is(mode, "--layout-screenshots"));
#else
    std::fprintf(stderr, "This build has no window; headless modes: --self-test [output], --bless [output], --help\n");
    return 1;
#endif
}
