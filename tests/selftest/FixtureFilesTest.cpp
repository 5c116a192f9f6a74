#include "selftest/FixtureFiles.h"

#include "image/Png.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Two threads finish in any order; the run must still end with the failure met first in fixture order.
TEST(FixtureFiles, WritesEveryFrameAndReportsTheEarliestFailureWhateverFinishedFirst) {
    const fs::path folder = fs::temp_directory_path() / ("varnel-fixture-files-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path missing = folder / "missing";
    std::string message;
    {
        selftest::FixtureFiles files;
        try {
            // A failure already met may also end the run at a later hand-in.
            for (uint32_t i = 0; i < 12; ++i) {
                std::array<uint8_t, 1024> frame{};
                frame[i] = 0xFF;
                const bool broken = i == 5 || i == 9;
                const std::string name = "fixture-" + std::to_string(i);
                files.write(i, frame.data(), ((broken ? missing : folder) / name).string(), name);
            }
            files.finish();
        } catch (const std::runtime_error& failure) {
            message = failure.what();
        }
    }
    EXPECT_EQ(message, "Cannot write " + (missing / "fixture-5.fb").string() + ": No such file or directory");
    for (uint32_t i = 0; i < 5; ++i) {
        std::array<uint8_t, 1024> frame{};
        frame[i] = 0xFF;
        const fs::path base = folder / ("fixture-" + std::to_string(i));
        EXPECT_EQ(fs::file_size(base.string() + ".fb"), 1024u) << i;
        EXPECT_TRUE(verifyPng(frame.data(), base.string() + "@4x.png", 4)) << i;
    }
    fs::remove_all(folder);
}

}  // namespace
