// Files that people make or accept are on disk before they take their name; regenerated output is not synced.
#include "image/AtomicFile.h"
#include "image/Gif.h"
#include "image/Png.h"
#include "tests/support/SyncedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(Durability, SyncedFilesReachTheDiskBeforeTheirRenameAndRegeneratedOnesAreOnlyRenamed) {
    const uint8_t frame[1024] = {0x5A};
    const std::vector<FrameSequence::Timed> frames{{FrameSequence::Frame{0x5A}, 10}};
    const auto text = [](FILE* file) { return std::fputs("text\n", file) >= 0; };
    using Write = std::function<bool(const std::string&)>;
    struct Case {
        const char* name;
        Write write;
        bool synced;
    };
    constexpr Durability Regenerated = Durability::Regenerated;
    const Case cases[] = {
        {"png", [&](const std::string& p) { return writePng(frame, p, 2); }, true},
        {"png-regenerated", [&](const std::string& p) { return writePng(frame, p, 2, nullptr, Regenerated); }, false},
        {"grey-png", [&](const std::string& p) { return writeGreyPng(frame, p, 4); }, true},
        {"grey-png-regenerated", [&](const std::string& p) { return writeGreyPng(frame, p, 4, Regenerated); }, false},
        {"gif", [&](const std::string& p) { return writeGif(frames, p, 1); }, true},
        {"gif-regenerated", [&](const std::string& p) { return writeGif(frames, p, 1, Regenerated); }, false},
        {"text", [&](const std::string& p) { return writeFileAtomically(p, text); }, true},
        {"text-regenerated", [&](const std::string& p) { return writeFileAtomically(p, text, nullptr, Regenerated); }, false},
    };
    const fs::path folder = fs::temp_directory_path() / ("varnel-durability-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const Case& c : cases) {
        const SyncedFiles synced;
        ASSERT_TRUE(c.write((folder / c.name).string())) << c.name;
        EXPECT_TRUE(fs::exists(folder / c.name)) << c.name;
        EXPECT_EQ(synced.targets(), c.synced ? std::vector<std::string>{c.name} : std::vector<std::string>{}) << c.name;
        EXPECT_TRUE(synced.allBeforeRename()) << c.name;
    }
    fs::remove_all(folder);
}

}  // namespace
