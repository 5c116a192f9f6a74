// The facade driven by a byte stream of operations; after every step the device's promises still hold.
#include "fuzz/ExactText.h"
#include "fuzz/FuzzInput.h"
#include "simulator/Simulator.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr uint8_t enterKey = 13;
constexpr uint8_t enterAltKey = 10;
constexpr int previewState = 4;  // the Quick TX screen whose Enter confirms a send
constexpr int advertisePage = 10;  // Enter sends an advert
constexpr int discoveryPage = 12;  // Enter sends a discovery request
constexpr int lastQuickState = 14;
constexpr int lastLockPhase = 4;
constexpr int lastPage = 12;

// Ends the run with a finding that names the broken promise.
void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// A text of the stream, or null when the flag says so.
struct OptionalText {
    bool null;
    ExactText text;
    const char* get() const { return null ? nullptr : text.get(); }
};

OptionalText optionalText(FuzzInput& in, bool null) { return {null, ExactText(in.text())}; }

// Sends are only what the user confirmed: counted from the last reset, which clears the counter.
// Home pages that send on Enter count too, whether or not their screen is showing (an upper bound).
struct Confirmations {
    uint32_t enters = 0;
    uint32_t sendsAtStart = 0;
};

void step(Simulator& sim, FuzzInput& in, Confirmations& confirmed) {
    switch (in.byte() % 23) {
        case 0:
        case 1:
        case 2:
        case 3: {  // keys are the most common operation
            const uint8_t code = in.byte();
            const bool sendingView = sim.quickPage() == previewState || sim.pageIndex() == advertisePage ||
                                     sim.pageIndex() == discoveryPage;
            if ((code == enterKey || code == enterAltKey) && sendingView) ++confirmed.enters;
            sim.key(code);
            break;
        }
        case 4: sim.menuLevel(in.byte() & 1); break;
        case 5: sim.advance(in.byte()); break;
        case 6: sim.advance(in.u32()); break;
        case 7: sim.event(static_cast<Simulator::Event>(static_cast<int8_t>(in.byte()))); break;
        case 8: {
            const uint8_t flags = in.byte();
            const OptionalText channel = optionalText(in, flags & 1);
            const OptionalText sender = optionalText(in, flags & 2);
            const OptionalText text = optionalText(in, flags & 4);
            sim.receiveSimulated(channel.get(), sender.get(), text.get(), flags & 8, flags & 16, flags & 32);
            break;
        }
        case 9: sim.goToPage(in.i32()); break;
        case 10: sim.goToPage(in.byte() % 16); break;
        case 11: {
            const uint32_t slot = in.byte() & 0x80 ? in.u32() : in.byte() % 10;
            const uint8_t flags = in.byte();
            const OptionalText name = optionalText(in, flags & 1);
            sim.setSimChannel(slot, name.get());
            break;
        }
        case 12: sim.setUtc(in.u32()); break;
        case 13:
            sim.resetPreservingSettings();
            confirmed = {0, sim.simulatedSends()};
            break;
        case 14: sim.render(); break;
        case 15: sim.setSimTxFailure(in.byte() & 1); break;
        case 16: sim.setSimNoise(in.i32()); break;
        case 17: {
            const uint8_t fix = in.byte();
            const uint64_t courseHigh = in.u32();
            const int64_t course = static_cast<int64_t>(courseHigh << 32 | in.u32());
            const int64_t speed = in.i32();
            sim.setSimMotion(fix & 1, course, speed, in.u32());
            break;
        }
        case 18: sim.stressText(); break;
        case 19: sim.seed(); break;
        case 20: {
            const uint8_t which = in.byte();
            if (which % 3 == 0) sim.showHome();
            if (which % 3 == 1) sim.showSplash();
            if (which % 3 == 2) sim.showPreview();
            break;
        }
        case 21: {
            const uint8_t flags = in.byte();
            sim.setSoundEnabled(flags & 1);
            sim.setAnimations(flags & 2);
            sim.setLuxembourg(flags & 4);
            break;
        }
        default: sim.selectKibbu(static_cast<int8_t>(in.byte())); break;
    }
}

void checkInvariants(const Simulator& sim, const Confirmations& confirmed) {
    const uint32_t sends = sim.simulatedSends();
    require(sends >= confirmed.sendsAtStart && sends - confirmed.sendsAtStart <= confirmed.enters,
            "no more sends than Enter keys on a sending view");
    require(sim.quickPage() >= 0 && sim.quickPage() <= lastQuickState, "Quick TX state in range");
    require(sim.lockPhase() >= 0 && sim.lockPhase() <= lastLockPhase, "lock phase in range");
    require(sim.pageIndex() >= 0 && sim.pageIndex() <= lastPage, "home page in range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Building the facade puts every device static back into its initial state.
    auto sim = std::make_unique<Simulator>();
    Confirmations confirmed{0, sim->simulatedSends()};
    FuzzInput in(data, size);
    while (!in.empty()) {
        step(*sim, in, confirmed);
        checkInvariants(*sim, confirmed);
    }
    sim->render();
    return 0;
}
