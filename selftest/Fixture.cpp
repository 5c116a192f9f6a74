#include "selftest/Fixture.h"

#include "image/AtomicFile.h"
#include "image/Png.h"
#include "selftest/Expect.h"
#include "selftest/FrameDigest.h"
#include "selftest/ReferenceList.h"
#include "simulator/Simulator.h"

#include <cstdio>
#include <filesystem>

namespace selftest {

void image(Simulator& simulator, const std::string& name, SelfTestRun& run) {
    simulator.render();
    if (simulator.textOverflows() != 0) fail("OLED text overflow: " + name);

    // Throws the file-system error itself, whose text is the run's failure message.
    std::filesystem::create_directories(run.outputDir);

    const uint8_t* frame = simulator.buffer();
    const std::string base = (std::filesystem::path(run.outputDir) / name).string();
    std::string reason;
    const auto rawFrame = [frame](FILE* file) { return std::fwrite(frame, 1, frameBytes, file) == size_t{frameBytes}; };
    if (!writeFileAtomically(base + ".fb", rawFrame, &reason)) failWrite(base + ".fb", reason);
    const std::string png = base + "@4x.png";
    if (!writePng(frame, png, 4, &reason)) failWrite(png, reason);
    if (!verifyPng(frame, png, 4)) fail("Pixel-exact PNG: " + name);

    const std::string line = referenceLine(frameDigestHex(frame), name);
    if (run.bless) {
        run.blessedLines += line + '\n';
    } else if (!run.references->has(line)) {
        fail(run.references->mismatch(name));
    }

    ++run.images;
    run.gallery.back().fixtures.push_back(name);
}

}  // namespace selftest
