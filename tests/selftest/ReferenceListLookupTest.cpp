#include "selftest/ReferenceListLookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// An installed layout (prefix/bin, prefix/share/varnel-oled-lab) and a source tree side by side.
class ReferenceListLookup : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "varnel-lookup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "prefix/bin");
        fs::create_directories(root / "prefix/share/varnel-oled-lab");
        fs::create_directories(root / "source/simulator");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

TEST_F(ReferenceListLookup, OptionThenEnvironmentThenInstalledThenSourceTree) {
    const std::string installed = (root / "prefix/share/varnel-oled-lab/V2-REFERENCE-SHA256SUMS").string();
    const std::string source = (root / "source/simulator/V2-REFERENCE-SHA256SUMS").string();
    struct Case {
        const char* name;
        std::string option;
        std::string environment;
        bool installedExists;
        std::string expected;
    };
    const Case cases[] = {
        {"option_wins", "given/list", "from/environment", true, "given/list"},
        {"environment_before_installed", "", "from/environment", true, "from/environment"},
        {"installed_before_source", "", "", true, installed},
        {"source_tree_last", "", "", false, source},
    };
    for (const Case& c : cases) {
        fs::remove(installed);
        if (c.installedExists) std::ofstream(installed) << "";
        const selftest::ReferenceListPlaces places{c.option, c.environment, (root / "prefix/bin").string(),
                                                   (root / "source").string()};
        EXPECT_EQ(selftest::findReferenceList(places), c.expected) << c.name;
    }
}

TEST_F(ReferenceListLookup, ProcessPlacesDoNotDependOnTheWorkingDirectory) {
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    ::unsetenv(selftest::referenceListVariable);
    const std::string fromElsewhere = selftest::findReferenceList(selftest::referenceListPlaces(""));
    ::setenv(selftest::referenceListVariable, "env/list", 1);
    const std::string fromEnvironment = selftest::findReferenceList(selftest::referenceListPlaces(""));
    ::unsetenv(selftest::referenceListVariable);
    fs::current_path(previous);

    EXPECT_TRUE(fs::path(fromElsewhere).is_absolute()) << fromElsewhere;
    EXPECT_TRUE(fs::is_regular_file(fromElsewhere)) << fromElsewhere;
    EXPECT_EQ(fromEnvironment, "env/list");
}

}  // namespace
