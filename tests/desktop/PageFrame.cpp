// Writes the frame a freshly started device shows on one home page, as a 128 x 64 PNG.
#include "image/Png.h"
#include "simulator/Simulator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <page> <out.png>\n", argv[0]);
        return 2;
    }
    Simulator sim;
    sim.seed();
    sim.goToPage(std::atoi(argv[1]));
    sim.render();
    return writePng(sim.buffer(), argv[2], 1) ? 0 : 1;
}
