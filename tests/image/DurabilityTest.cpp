// Files that people make or accept are on disk before they take their name; regenerated output is not synced.
#include "image/AtomicFile.h"
#include "image/Gif.h"
#include "image/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Sync {
    std::string file;  // the temporary file's name
    bool targetExisted;
};
std::vector<Sync> syncs;
fs::path target;

int recordSync(int fd) {
    char name[4096] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
    syncs.push_back({fs::path(std::string(name, length > 0 ? static_cast<size_t>(length) : 0)).filename(),
                     fs::exists(target)});
    return fsync(fd);
}

TEST(Durability, SyncedFilesReachTheDiskBeforeTheirRenameAndRegeneratedOnesAreOnlyRenamed) {
    const uint8_t frame[1024] = {0x5A};
    const std::vector<FrameSequence::Timed> frames{{FrameSequence::Frame{0x5A}, 10}};
    const auto text = [](FILE* file) { return std::fputs("text\n", file) >= 0; };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> write;
        bool synced;
    };
    const Case cases[] = {
        {"png", [&](const std::string& p) { return writePng(frame, p, 2); }, true},
        {"png-regenerated", [&](const std::string& p) { return writePng(frame, p, 2, nullptr, Durability::Regenerated); }, false},
        {"grey-png", [&](const std::string& p) { return writeGreyPng(frame, p, 4); }, true},
        {"grey-png-regenerated", [&](const std::string& p) { return writeGreyPng(frame, p, 4, Durability::Regenerated); }, false},
        {"gif", [&](const std::string& p) { return writeGif(frames, p, 1); }, true},
        {"gif-regenerated", [&](const std::string& p) { return writeGif(frames, p, 1, Durability::Regenerated); }, false},
        {"text", [&](const std::string& p) { return writeFileAtomically(p, text); }, true},
        {"text-regenerated", [&](const std::string& p) { return writeFileAtomically(p, text, nullptr, Durability::Regenerated); }, false},
    };
    const fs::path folder = fs::temp_directory_path() / ("varnel-durability-" + std::to_string(getpid()));
    fs::create_directories(folder);
    setFileSyncer(recordSync);
    for (const Case& c : cases) {
        target = folder / c.name;
        syncs.clear();
        ASSERT_TRUE(c.write(target.string())) << c.name;
        EXPECT_TRUE(fs::exists(target)) << c.name;
        if (c.synced) {
            ASSERT_EQ(syncs.size(), 1u) << c.name;
            EXPECT_EQ(syncs[0].file.rfind(target.filename().string() + ".tmp-", 0), 0u) << c.name << ": " << syncs[0].file;
            EXPECT_FALSE(syncs[0].targetExisted) << c.name;
        } else {
            EXPECT_EQ(syncs.size(), 0u) << c.name;
        }
    }
    setFileSyncer(nullptr);
    fs::remove_all(folder);
}

}  // namespace
