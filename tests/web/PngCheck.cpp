// Exit status 0 when a PNG file shows exactly a frame (1024 bytes in hex) at a factor; libpng
// decodes it, independently of the browser that wrote it.
#include "image/Png.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 || std::strlen(argv[3]) != 2048) {
        std::fprintf(stderr, "usage: %s PNG FACTOR FRAME-HEX\n", argv[0]);
        return 2;
    }
    uint8_t frame[1024];
    for (int i = 0; i < 1024; ++i) frame[i] = uint8_t(std::stoul(std::string(argv[3] + 2 * i, 2), nullptr, 16));
    if (verifyPng(frame, argv[1], std::atoi(argv[2]))) return 0;
    std::fprintf(stderr, "%s does not show the frame at factor %s\n", argv[1], argv[2]);
    return 1;
}
