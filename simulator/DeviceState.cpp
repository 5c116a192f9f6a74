#include "simulator/DeviceState.h"

#include <link.h>

#include <cstdio>
#include <cstring>
#include <elf.h>

#include "device/hal/Clock.h"
#include "simulator/DeviceStatics.h"
#include "simulator/SimulatorImpl.h"

namespace {

constexpr char magic[] = "varnel device state\n";

// What a saved pointer pointed into: it is stored as the distance from that place's start.
enum class Region : uint8_t { Simulator, Program };

struct Span {
    uintptr_t begin = 0, end = 0;
    bool holds(uintptr_t address) const { return address >= begin && address < end; }
};

// The loaded program file that holds the device code (the program, or the Python module), and
// the GNU build identity the linker wrote into it.
struct LoadedImage {
    Span span;
    std::string buildId;
};

LoadedImage findImage() {
    LoadedImage found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& image = *static_cast<LoadedImage*>(data);
            const auto probe = reinterpret_cast<uintptr_t>(&simMillis);
            Span span{UINTPTR_MAX, 0};
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD) continue;
                span.begin = std::min<uintptr_t>(span.begin, info->dlpi_addr + segment.p_vaddr);
                span.end = std::max<uintptr_t>(span.end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
            }
            if (!span.holds(probe)) return 0;
            image.span = span;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_NOTE) continue;
                auto at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + segment.p_vaddr);
                const uint8_t* end = at + segment.p_memsz;
                while (at + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, at, sizeof note);
                    const uint8_t* name = at + sizeof note;
                    const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                        for (uint32_t k = 0; k < note.n_descsz; ++k) {
                            char hex[3];
                            std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                            image.buildId += hex;
                        }
                    }
                    at = desc + ((note.n_descsz + 3) & ~3u);
                }
            }
            return 1;
        },
        &found);
    return found;
}

const LoadedImage& image() {
    static const LoadedImage loaded = findImage();
    return loaded;
}

// The build's identity (the linker's, when it wrote one) and the sizes the bytes are laid out by.
std::string makeIdentity() {
    std::string identity = "build " + (image().buildId.empty() ? std::string("without identity") : image().buildId);
    identity += ", device " + std::to_string(sizeof(Simulator::Impl));
    for (const device_statics::Record& record : device_statics::records()) identity += "+" + std::to_string(record.size);
    return identity;
}

// A pointer-sized word of the state and where it sits in the saved bytes.
struct Word {
    uint32_t offset;
    Region region;
};

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool readU32(std::span<const uint8_t>& in, uint32_t& value) {
    if (in.size() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{in[i]} << (8 * i);
    in = in.subspan(4);
    return true;
}

// The words of memory at address (size bytes), saved from body offset on, that point into the
// Simulator's own object or into the program: made relative to their region's start.
void relativise(std::vector<uint8_t>& body, size_t offset, uintptr_t address, size_t size, Span simulator,
                std::vector<Word>& words) {
    const size_t first = (alignof(uintptr_t) - address % alignof(uintptr_t)) % alignof(uintptr_t);
    for (size_t at = first; at + sizeof(uintptr_t) <= size; at += sizeof(uintptr_t)) {
        uintptr_t value;
        std::memcpy(&value, &body[offset + at], sizeof value);
        Region region;
        uintptr_t base;
        if (simulator.holds(value)) {
            region = Region::Simulator;
            base = simulator.begin;
        } else if (image().span.holds(value)) {
            region = Region::Program;
            base = image().span.begin;
        } else {
            continue;
        }
        value -= base;
        std::memcpy(&body[offset + at], &value, sizeof value);
        words.push_back({static_cast<uint32_t>(offset + at), region});
    }
}

}  // namespace

const std::string& DeviceState::buildIdentity() {
    static const std::string identity = makeIdentity();
    return identity;
}

// Layout: the magic line, the identity, the Simulator's bytes, the statics' bytes, then the
// relative words (offset and region each).
std::vector<uint8_t> DeviceState::save(const Simulator& device) {
    const auto* impl = device.impl.get();
    const auto implAddress = reinterpret_cast<uintptr_t>(impl);
    const Span simulator{implAddress, implAddress + sizeof(Simulator::Impl)};
    const std::string& identity = buildIdentity();

    std::vector<uint8_t> body(sizeof(Simulator::Impl));
    std::memcpy(body.data(), static_cast<const void*>(impl), sizeof(Simulator::Impl));
    device_statics::Image statics;
    device_statics::save(statics);
    body.insert(body.end(), statics.begin(), statics.end());

    std::vector<Word> words;
    relativise(body, 0, implAddress, sizeof(Simulator::Impl), simulator, words);
    size_t offset = sizeof(Simulator::Impl);
    for (const device_statics::Record& record : device_statics::records()) {
        relativise(body, offset, reinterpret_cast<uintptr_t>(record.address), record.size, simulator, words);
        offset += record.size;
    }

    std::vector<uint8_t> out(magic, magic + sizeof magic - 1);
    appendU32(out, static_cast<uint32_t>(identity.size()));
    out.insert(out.end(), identity.begin(), identity.end());
    appendU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    appendU32(out, static_cast<uint32_t>(words.size()));
    for (const Word& word : words) {
        appendU32(out, word.offset);
        out.push_back(static_cast<uint8_t>(word.region));
    }
    return out;
}

namespace {

struct Parsed {
    std::vector<uint8_t> body;  // pointers already made absolute for implAddress
    std::string refusal;         // why the bytes are no state of this build; empty when parsed
};

Parsed parse(std::span<const uint8_t> bytes, uintptr_t implAddress) {
    Parsed parsed;
    const size_t magicBytes = sizeof magic - 1;
    if (bytes.size() < magicBytes || std::memcmp(bytes.data(), magic, magicBytes) != 0) {
        parsed.refusal = "these bytes are not a saved device state";
        return parsed;
    }
    std::span<const uint8_t> in = bytes.subspan(magicBytes);
    uint32_t identityBytes = 0;
    if (!readU32(in, identityBytes) || in.size() < identityBytes) {
        parsed.refusal = "the saved device state is cut short";
        return parsed;
    }
    const std::string identity(in.begin(), in.begin() + identityBytes);
    in = in.subspan(identityBytes);
    if (identity != DeviceState::buildIdentity()) {
        parsed.refusal = "the state was saved by another build of the program (" + identity + "; this one is " +
                         DeviceState::buildIdentity() + "); save it again with this build";
        return parsed;
    }
    size_t staticsBytes = 0;
    for (const device_statics::Record& record : device_statics::records()) staticsBytes += record.size;
    uint32_t bodyBytes = 0, wordCount = 0;
    if (!readU32(in, bodyBytes) || in.size() < bodyBytes) {
        parsed.refusal = "the saved device state is cut short";
        return parsed;
    }
    parsed.refusal = "the saved device state is damaged";
    if (bodyBytes != sizeof(Simulator::Impl) + staticsBytes) return parsed;
    parsed.body.assign(in.begin(), in.begin() + bodyBytes);
    in = in.subspan(bodyBytes);
    if (!readU32(in, wordCount) || in.size() != size_t{wordCount} * 5) return parsed;
    for (uint32_t i = 0; i < wordCount; ++i, in = in.subspan(5)) {
        std::span<const uint8_t> entry = in.first(4);
        uint32_t offset = 0;
        readU32(entry, offset);
        if (size_t{offset} + sizeof(uintptr_t) > parsed.body.size() || in[4] > uint8_t(Region::Program)) return parsed;
        const uintptr_t base = Region(in[4]) == Region::Simulator ? implAddress : image().span.begin;
        uintptr_t value;
        std::memcpy(&value, &parsed.body[offset], sizeof value);
        value += base;
        std::memcpy(&parsed.body[offset], &value, sizeof value);
    }
    parsed.refusal.clear();
    return parsed;
}

}  // namespace

std::string DeviceState::refusal(std::span<const uint8_t> bytes) { return parse(bytes, 0).refusal; }

std::string DeviceState::restore(Simulator& device, std::span<const uint8_t> bytes) {
    Parsed parsed = parse(bytes, reinterpret_cast<uintptr_t>(device.impl.get()));
    if (!parsed.refusal.empty()) return parsed.refusal;
    std::memcpy(static_cast<void*>(device.impl.get()), parsed.body.data(), sizeof(Simulator::Impl));
    device_statics::restore(device_statics::Image(parsed.body.begin() + sizeof(Simulator::Impl), parsed.body.end()));
    return {};
}
