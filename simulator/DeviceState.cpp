#include "simulator/DeviceState.h"

#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <elf.h>

#include "device/hal/Clock.h"
#include "simulator/DeviceStateCheck.h"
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

void appendU64(std::vector<uint8_t>& out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool readU32(std::span<const uint8_t>& in, uint32_t& value) {
    if (in.size() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{in[i]} << (8 * i);
    in = in.subspan(4);
    return true;
}

uint64_t readU64(std::span<const uint8_t> in) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= uint64_t{in[i]} << (8 * i);
    return value;
}

constexpr size_t checksumBytes = 8;

// A checksum of every byte before it, eight at a time (a state is some 10 KB and save is on a
// test's hot path): any flipped, lost or added byte changes it. It guards against damage, not
// against a forger, which is why restore checks the fields as well.
uint64_t checksum(std::span<const uint8_t> bytes) {
    uint64_t sum = 0x9e3779b97f4a7c15ull ^ bytes.size();
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, &bytes[at], sizeof word);
        sum = (sum ^ word) * 0xff51afd7ed558ccdull;
        sum ^= sum >> 29;
    }
    for (; at < bytes.size(); ++at) sum = (sum ^ bytes[at]) * 0x100000001b3ull;
    return sum ^ (sum >> 32);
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

namespace {

// The device's bytes with their pointers made relative, and where those pointers sit.
struct Relative {
    std::vector<uint8_t> body;
    std::vector<Word> words;
};

Relative relativeBody(const Simulator::Impl& device) {
    const auto* impl = &device;
    const auto implAddress = reinterpret_cast<uintptr_t>(impl);
    const Span simulator{implAddress, implAddress + sizeof(Simulator::Impl)};
    Relative relative;
    std::vector<uint8_t>& body = relative.body;
    body.resize(sizeof(Simulator::Impl));
    std::memcpy(body.data(), static_cast<const void*>(impl), sizeof(Simulator::Impl));
    device_statics::Image statics;
    device_statics::save(statics);
    body.insert(body.end(), statics.begin(), statics.end());

    relativise(body, 0, implAddress, sizeof(Simulator::Impl), simulator, relative.words);
    size_t offset = sizeof(Simulator::Impl);
    for (const device_statics::Record& record : device_statics::records()) {
        relativise(body, offset, reinterpret_cast<uintptr_t>(record.address), record.size, simulator, relative.words);
        offset += record.size;
    }
    return relative;
}

}  // namespace

// Layout: the magic line, the identity, the caller's elapsed time, the Simulator's bytes, the
// statics' bytes, the relative words (offset and region each), then the checksum of all before it.
std::vector<uint8_t> DeviceState::save(const Simulator& device, uint64_t elapsedMs) {
    const std::string& identity = buildIdentity();
    const Relative relative = relativeBody(*device.impl);
    const std::vector<uint8_t>& body = relative.body;
    const std::vector<Word>& words = relative.words;

    std::vector<uint8_t> out(magic, magic + sizeof magic - 1);
    out.reserve(sizeof magic + 4 + identity.size() + 8 + 4 + body.size() + 4 + words.size() * 5 + checksumBytes);
    appendU32(out, static_cast<uint32_t>(identity.size()));
    out.insert(out.end(), identity.begin(), identity.end());
    appendU64(out, elapsedMs);
    appendU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    appendU32(out, static_cast<uint32_t>(words.size()));
    for (const Word& word : words) {
        appendU32(out, word.offset);
        out.push_back(static_cast<uint8_t>(word.region));
    }
    appendU64(out, checksum(out));
    return out;
}

namespace {

// A saved identity as a message shows it: printable ASCII only (damaged bytes as '?') and no
// longer than an identity of this build can be.
std::string shown(const std::string& identity) {
    const size_t limit = 2 * DeviceState::buildIdentity().size();
    std::string text;
    for (size_t i = 0; i < identity.size() && i < limit; ++i) {
        text += identity[i] >= 0x20 && identity[i] < 0x7f ? identity[i] : '?';
    }
    if (identity.size() > limit) text += "... (" + std::to_string(identity.size()) + " bytes)";
    return text;
}

struct Parsed {
    std::vector<uint8_t> body;  // pointers already made absolute for implAddress
    uint64_t elapsedMs = 0;
    std::string refusal;        // why the bytes are no state of this build; empty when parsed
};

// The saved pointers must sit where this build's device keeps its pointers and point where they
// do: the screens' drivers, the vtables and the font never change, and the current screen is one
// of the three screens.
bool pointersSound(const std::vector<uint8_t>& body, const std::vector<Word>& words, const Simulator::Impl& live) {
    const Relative reference = relativeBody(live);
    if (words.size() != reference.words.size()) return false;
    const auto at = [&live](const void* field) {
        return reinterpret_cast<uintptr_t>(field) - reinterpret_cast<uintptr_t>(&live);
    };
    const uintptr_t currentScreen = at(&live.currentScreen);
    const uintptr_t screens[] = {at(static_cast<const UIScreen*>(&live.home)), at(static_cast<const UIScreen*>(&live.splash)),
                                 at(static_cast<const UIScreen*>(&live.preview))};
    for (size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        if (word.offset != reference.words[i].offset || word.region != reference.words[i].region) return false;
        uintptr_t value, expected;
        std::memcpy(&value, &body[word.offset], sizeof value);
        std::memcpy(&expected, &reference.body[word.offset], sizeof expected);
        if (word.offset == currentScreen) {
            if (std::find(std::begin(screens), std::end(screens), value) == std::end(screens)) return false;
        } else if (value != expected) {
            return false;
        }
    }
    return true;
}

Parsed parse(std::span<const uint8_t> bytes, const Simulator::Impl& device) {
    const uintptr_t implAddress = reinterpret_cast<uintptr_t>(&device);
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
        parsed.refusal = "the state was saved by another build of the program (" + shown(identity) + "; this one is " +
                         DeviceState::buildIdentity() + "); save it again with this build";
        return parsed;
    }
    // Past the identity every byte counts: a state that fails its checksum is damaged, whatever
    // its fields say; one shorter than its body says is cut short.
    uint32_t bodyBytes = 0, wordCount = 0;
    std::span<const uint8_t> lengths = in.size() >= 8 ? in.subspan(8) : in;
    if (in.size() < 8 || !readU32(lengths, bodyBytes) || lengths.size() < size_t{bodyBytes} + 4 + checksumBytes) {
        parsed.refusal = "the saved device state is cut short";
        return parsed;
    }
    parsed.refusal = "the saved device state is damaged (its checksum does not match)";
    if (checksum(bytes.first(bytes.size() - checksumBytes)) != readU64(bytes.last(checksumBytes))) return parsed;
    in = in.first(in.size() - checksumBytes);
    parsed.elapsedMs = readU64(in);
    in = lengths.first(lengths.size() - checksumBytes);

    size_t staticsBytes = 0;
    for (const device_statics::Record& record : device_statics::records()) staticsBytes += record.size;
    parsed.refusal = "the saved device state is damaged";
    if (bodyBytes != sizeof(Simulator::Impl) + staticsBytes) return parsed;
    parsed.body.assign(in.begin(), in.begin() + bodyBytes);
    in = in.subspan(bodyBytes);
    if (!readU32(in, wordCount) || in.size() != size_t{wordCount} * 5) return parsed;
    std::vector<Word> words;
    for (uint32_t i = 0; i < wordCount; ++i, in = in.subspan(5)) {
        std::span<const uint8_t> entry = in.first(4);
        uint32_t offset = 0;
        readU32(entry, offset);
        if (size_t{offset} + sizeof(uintptr_t) > parsed.body.size() || in[4] > uint8_t(Region::Program)) return parsed;
        words.push_back({offset, Region(in[4])});
    }
    if (!pointersSound(parsed.body, words, device)) {
        parsed.refusal = "the saved device state is damaged (a pointer inside it leads nowhere the device has)";
        return parsed;
    }
    for (const Word& word : words) {
        const uintptr_t base = word.region == Region::Simulator ? implAddress : image().span.begin;
        uintptr_t value;
        std::memcpy(&value, &parsed.body[word.offset], sizeof value);
        value += base;
        std::memcpy(&parsed.body[word.offset], &value, sizeof value);
    }
    parsed.refusal.clear();
    return parsed;
}

void put(Simulator::Impl& device, const std::vector<uint8_t>& body) {
    std::memcpy(static_cast<void*>(&device), body.data(), sizeof(Simulator::Impl));
    device_statics::restore(device_statics::Image(body.begin() + sizeof(Simulator::Impl), body.end()));
}

}  // namespace

std::string DeviceState::refusal(std::span<const uint8_t> bytes) {
    // Parsed against a scratch device, whose statics are saved and put back around it.
    device_statics::Image live;
    device_statics::save(live);
    std::string why;
    {
        Simulator scratch;
        why = restore(scratch, bytes);
    }
    device_statics::restore(live);
    return why;
}

std::string DeviceState::restore(Simulator& device, std::span<const uint8_t> bytes, uint64_t* elapsedMs) {
    Parsed parsed = parse(bytes, *device.impl);
    if (!parsed.refusal.empty()) return parsed.refusal;
    // The fields are checked on the device itself, by their own types, and the device put back as
    // it was when one is out of its range.
    std::vector<uint8_t> before(sizeof(Simulator::Impl));
    std::memcpy(before.data(), static_cast<const void*>(device.impl.get()), sizeof(Simulator::Impl));
    device_statics::Image statics;
    device_statics::save(statics);
    before.insert(before.end(), statics.begin(), statics.end());
    put(*device.impl, parsed.body);
    if (std::string unsound = device_state_check::unsoundField(*device.impl); !unsound.empty()) {
        put(*device.impl, before);
        return "the saved device state is damaged (" + unsound + ")";
    }
    if (elapsedMs) *elapsedMs = parsed.elapsedMs;
    return {};
}
