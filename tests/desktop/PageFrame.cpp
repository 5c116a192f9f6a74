// Prints the frame a freshly started device shows on one home page: 64 rows of 128 '#' (lit) or '.'.
#include "simulator/Simulator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <page>\n", argv[0]);
        return 2;
    }
    Simulator sim;
    sim.seed();
    sim.goToPage(std::atoi(argv[1]));
    sim.render();
    const uint8_t* frame = sim.buffer();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) std::putchar(frame[(y / 8) * 128 + x] & (1u << (y % 8)) ? '#' : '.');
        std::putchar('\n');
    }
    return 0;
}
