#include "selftest/Fixture.h"

#include "image/Png.h"
#include "selftest/Expect.h"
#include "selftest/FrameDigest.h"
#include "selftest/ReferenceList.h"
#include "simulator/Simulator.h"

#include <filesystem>
#include <fstream>

namespace selftest {

void image(Simulator& simulator, const std::string& name, SelfTestRun& run) {
    simulator.render();
    if (simulator.textOverflows() != 0) fail("OLED text overflow: " + name);

    // Throws the file-system error itself, whose text is the run's failure message.
    std::filesystem::create_directories(run.outputDir);

    const uint8_t* frame = simulator.buffer();
    const std::string base = (std::filesystem::path(run.outputDir) / name).string();
    {
        std::ofstream raw(base + ".fb", std::ios::binary | std::ios::trunc);
        raw.write(reinterpret_cast<const char*>(frame), frameBytes);
    }
    const std::string png = base + "@4x.png";
    if (!writePng(frame, png, 4) || !verifyPng(frame, png, 4)) fail("Pixel-exact PNG: " + name);

    const std::string line = referenceLine(frameDigestHex(frame), name);
    if (run.bless) {
        if (!appendReferenceLine(run.referenceList, line)) fail("Cannot write reference list: " + run.referenceList);
    } else if (!referenceListHas(run.referenceList, line)) {
        fail("V2 pixel reference mismatch: " + name);
    }

    ++run.images;
    run.gallery.back().fixtures.push_back(name);
}

}  // namespace selftest
