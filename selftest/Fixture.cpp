#include "selftest/Fixture.h"

#include "selftest/Expect.h"
#include "selftest/FrameDigest.h"
#include "selftest/ReferenceList.h"
#include "simulator/Simulator.h"

#include <filesystem>

namespace selftest {

void image(Simulator& simulator, const std::string& name, SelfTestRun& run) {
    simulator.render();
    if (simulator.textOverflows() != 0) fail("OLED text overflow: " + name);

    // Throws the file-system error itself, whose text is the run's failure message.
    std::filesystem::create_directories(run.outputDir);

    const uint8_t* frame = simulator.buffer();
    run.files.write(run.images, frame, (std::filesystem::path(run.outputDir) / name).string(), name);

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
