#include "simulator/DeviceState.h"

#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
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
    uintptr_t relative = 0;  // its value less its region's start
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

// The pointer-sized words of the device object that point into the object itself or into the
// program, made relative to their region's start.
std::vector<Word> pointerWords(const Simulator::Impl& device) {
    const auto address = reinterpret_cast<uintptr_t>(&device);
    const Span simulator{address, address + sizeof(Simulator::Impl)};
    std::vector<Word> words;
    for (size_t at = 0; at + sizeof(uintptr_t) <= sizeof(Simulator::Impl); at += sizeof(uintptr_t)) {
        uintptr_t value;
        std::memcpy(&value, reinterpret_cast<const uint8_t*>(&device) + at, sizeof value);
        if (simulator.holds(value)) words.push_back({static_cast<uint32_t>(at), Region::Simulator, value - simulator.begin});
        else if (image().span.holds(value)) words.push_back({static_cast<uint32_t>(at), Region::Program, value - image().span.begin});
    }
    return words;
}

// Where this build's device keeps its pointers and what each points to, relative: read once from a
// device built in zeroed memory, whose padding holds nothing that looks like a pointer (a live
// device's padding may hold anything). The statics are plain records without pointers.
const std::vector<Word>& pointerLayout() {
    static const std::vector<Word> layout = [] {
        device_statics::Image statics;
        device_statics::save(statics);
        auto storage = std::make_unique<std::byte[]>(sizeof(Simulator::Impl) + alignof(Simulator::Impl));
        void* place = storage.get();
        size_t room = sizeof(Simulator::Impl) + alignof(Simulator::Impl);
        place = std::align(alignof(Simulator::Impl), sizeof(Simulator::Impl), place, room);
        std::memset(place, 0, sizeof(Simulator::Impl));
        auto* device = new (place) Simulator::Impl();
        std::vector<Word> words = pointerWords(*device);
        device->~Impl();
        device_statics::restore(statics);
        return words;
    }();
    return layout;
}

}  // namespace

const std::string& DeviceState::buildIdentity() {
    static const std::string identity = makeIdentity();
    return identity;
}

// Layout: the magic line, the identity, the caller's elapsed time, the Simulator's bytes (its
// pointers relative), the statics' bytes, the pointers' places (offset and region each), then the
// checksum of all before it.
std::vector<uint8_t> DeviceState::save(const Simulator& device, uint64_t elapsedMs) {
    const std::string& identity = buildIdentity();
    const std::vector<Word>& words = pointerLayout();
    std::vector<uint8_t> body(sizeof(Simulator::Impl));
    std::memcpy(body.data(), static_cast<const void*>(device.impl.get()), sizeof(Simulator::Impl));
    const uintptr_t bases[] = {reinterpret_cast<uintptr_t>(device.impl.get()), image().span.begin};
    for (const Word& word : words) {
        uintptr_t value;
        std::memcpy(&value, &body[word.offset], sizeof value);
        value -= bases[static_cast<int>(word.region)];
        std::memcpy(&body[word.offset], &value, sizeof value);
    }
    device_statics::Image statics;
    device_statics::save(statics);
    body.insert(body.end(), statics.begin(), statics.end());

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
// do: the screens' drivers, the vtables and the records never change, and the current screen is
// one of the three screens.
bool pointersSound(const std::vector<uint8_t>& body, const std::vector<Word>& words, const Simulator::Impl& live) {
    const std::vector<Word>& layout = pointerLayout();
    if (words.size() != layout.size()) return false;
    const auto at = [&live](const void* field) {
        return reinterpret_cast<uintptr_t>(field) - reinterpret_cast<uintptr_t>(&live);
    };
    const uintptr_t currentScreen = at(&live.currentScreen);
    const uintptr_t screens[] = {at(static_cast<const UIScreen*>(&live.home)), at(static_cast<const UIScreen*>(&live.splash)),
                                 at(static_cast<const UIScreen*>(&live.preview))};
    for (size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        if (word.offset != layout[i].offset || word.region != layout[i].region) return false;
        uintptr_t value;
        std::memcpy(&value, &body[word.offset], sizeof value);
        const bool sound = word.offset == currentScreen
                               ? std::find(std::begin(screens), std::end(screens), value) != std::end(screens)
                               : value == layout[i].relative;
        if (!sound) return false;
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
        words.push_back({offset, Region(in[4]), 0});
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
