/*
 * Runs one registered Qt test class, chosen by the first program argument, and returns its result
 * as the exit code.
 */
#include "tests/desktop/DesktopTests.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Function-local, so the map exists whenever the first registration reaches it during static
// initialization, whatever order the source files initialize in.
std::map<std::string, DesktopTestMaker>& registry() {
    static std::map<std::string, DesktopTestMaker> classes;
    return classes;
}

}  // namespace

bool registerDesktopTest(const char* name, DesktopTestMaker make) {
    registry().emplace(name, make);
    return true;
}

// desktop_tests CLASS [Qt Test options]: as QTEST_MAIN would run that class alone.
int main(int argc, char** argv) {
    const auto found = argc >= 2 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s CLASS [Qt Test options]; the classes:\n", argv[0]);
        for (const auto& entry : registry()) std::fprintf(stderr, "  %s\n", entry.first.c_str());
        return 2;
    }
    // Drops the class name, which Qt Test would take for a test function: `prog EpochTest -v2`
    // becomes `prog -v2`.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    application.setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> test = found->second();
    return QTest::qExec(test.get(), count, arguments.data());
}
