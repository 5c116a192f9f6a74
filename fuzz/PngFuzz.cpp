// Any file contents through the PNG verifier: it answers false or true, never crashes, never allocates without bound.
// The options byte picks the frame to compare with and whether chunk checksums are made to match.
#include "fuzz/FuzzInput.h"
#include "fuzz/PngChunks.h"
#include "image/Png.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// One in-memory file for the whole run, rewritten for every input and opened by path.
struct MemoryFile {
    int fd = memfd_create("varnel-png-fuzz", 0);
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    void replace(const std::string& contents) const {
        if (fd < 0 || ftruncate(fd, 0) != 0 ||
            pwrite(fd, contents.data(), contents.size(), 0) != static_cast<ssize_t>(contents.size())) {
            std::abort();
        }
    }
};

// The frames the seeds were written from: dark, lit, and a checkerboard of single pixels.
void fillFrame(uint8_t* frame, uint8_t pattern) {
    for (int i = 0; i < 1024; ++i) {
        switch (pattern % 3) {
            case 0: frame[i] = 0x00; break;
            case 1: frame[i] = 0xFF; break;
            default: frame[i] = (i % 2 == 0) ? 0x55 : 0xAA; break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MemoryFile file;
    FuzzInput in(data, size);
    // Factors outside 1..12 are asked for as well: they must be refused, not trusted.
    const int factor = static_cast<int>(in.byte() % 16) - 1;
    const uint8_t options = in.byte();
    uint8_t frame[1024];
    fillFrame(frame, options & 0x7F);
    std::string contents = in.rest();
    if (options & 0x80) repairChunkChecksums(contents);
    file.replace(contents);
    verifyPng(frame, file.path, factor);
    return 0;
}
