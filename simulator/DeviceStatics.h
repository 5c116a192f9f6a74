#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The device keeps its state in process-wide statics, as on the device. Several simulated devices in
// one process take turns with them: each one's statics are copied out to its own image and copied back
// when it is its turn. This is the one list of those statics; a test holds it against the device
// library's symbol table, so a new static cannot be left out unnoticed.
namespace device_statics {

struct Record {
    const char* name;  // as `nm -C` names it
    void* address;
    std::size_t size;
};

// Every writable static of the device library, function-local ones included.
const std::vector<Record>& records();

// The bytes of every record, one after the other.
using Image = std::vector<uint8_t>;

// Copies the statics as they are now into image (sized to fit).
void save(Image& image);
// Puts the statics back as save() found them.
void restore(const Image& image);

}  // namespace device_statics
