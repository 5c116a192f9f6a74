#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "simulator/DeviceStatics.h"
#include "simulator/NodeSimulators.h"
#include "simulator/Simulator.h"
#include "tests/simulator/DeviceLibraryPath.h"
#include "tests/simulator/RandomOperations.h"

namespace {

using namespace random_operations;

std::vector<uint64_t> loneFrames(const std::vector<Operation>& operations) {
    Simulator sim;
    std::vector<uint64_t> hashes;
    for (const Operation& op : operations) {
        apply(sim, op);
        hashes.push_back(seen(sim));
    }
    return hashes;
}

// A writable object of the device library: name and size as its symbol table gives them.
struct Symbol {
    std::string name;
    size_t size;
};

// Objects in .data and .bss (not the read-only-after-relocation .data.rel.ro) of the library.
std::vector<Symbol> writableObjects(const std::string& library) {
    std::vector<Symbol> found;
    FILE* pipe = popen(("objdump -t -C '" + library + "'").c_str(), "r");
    if (!pipe) return found;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        // "0000000000000000 g     O .data	0000000000000004 simMillis"
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        const size_t object = text.find(" O ");
        if (object == std::string::npos) continue;
        const size_t tab = text.find('\t', object);
        if (tab == std::string::npos) continue;
        const std::string section = text.substr(object + 3, tab - object - 3);
        const bool writable = (section.rfind(".data", 0) == 0 || section.rfind(".bss", 0) == 0 ||
                               section.rfind(".tdata", 0) == 0 || section.rfind(".tbss", 0) == 0) &&
                              section.rfind(".data.rel.ro", 0) != 0;
        if (!writable) continue;
        const size_t sizeEnd = text.find(' ', tab + 1);
        const size_t size = std::stoul(text.substr(tab + 1, sizeEnd - tab - 1), nullptr, 16);
        size_t nameStart = text.find_first_not_of(' ', sizeEnd);
        std::string name = text.substr(nameStart);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // Reserved names are the compiler's and the sanitizers' own bookkeeping (__odr_asan.*), not device state.
        if (name.rfind("__", 0) == 0) continue;
        found.push_back({name, size});
    }
    pclose(pipe);
    return found;
}

// What the records leave out of the symbols, or give another size: one line each.
std::vector<std::string> uncovered(const std::vector<Symbol>& symbols,
                                   const std::vector<device_statics::Record>& records) {
    std::map<std::string, size_t> sizes;
    for (const auto& record : records) sizes[record.name] = record.size;
    std::vector<std::string> faults;
    for (const Symbol& symbol : symbols) {
        const auto found = sizes.find(symbol.name);
        if (found == sizes.end()) {
            faults.push_back(symbol.name + " is not swapped");
        } else if (found->second != symbol.size) {
            faults.push_back(symbol.name + " is swapped with " + std::to_string(found->second) + " of its " +
                             std::to_string(symbol.size) + " bytes");
        }
    }
    return faults;
}

}  // namespace

// Three devices take turns in a random order; after every call each one's frame and facade readings
// equal those of a lone Simulator given the same calls.
TEST(NodeIsolation, InterleavedDevicesDrawWhatLoneSimulatorsDraw) {
    constexpr size_t nodes = 3;
    std::vector<std::vector<Operation>> scripts;
    for (size_t node = 0; node < nodes; ++node) scripts.push_back(randomOperations(4100 + node, 1500));

    NodeSimulators mesh;
    for (size_t node = 0; node < nodes; ++node) mesh.add();
    std::vector<std::vector<uint64_t>> meshFrames(nodes);
    std::vector<size_t> next(nodes, 0);
    std::mt19937 order(77);
    for (size_t left = nodes * 1500; left > 0;) {
        const size_t node = order() % nodes;
        if (next[node] == scripts[node].size()) continue;
        Simulator& sim = mesh.use(node);
        apply(sim, scripts[node][next[node]++]);
        meshFrames[node].push_back(seen(sim));
        --left;
    }

    for (size_t node = 0; node < nodes; ++node) {
        const std::vector<uint64_t> lone = loneFrames(scripts[node]);
        ASSERT_EQ(lone.size(), meshFrames[node].size());
        for (size_t step = 0; step < lone.size(); ++step) {
            ASSERT_EQ(lone[step], meshFrames[node][step]) << "node " << node << " differs at call " << step;
        }
    }
}

// The swap list is checked against the device library itself: a static added to the device and not
// to the list fails here, and so does one whose size changed.
TEST(NodeIsolation, EveryWritableDeviceStaticIsSwapped) {
    const std::vector<Symbol> symbols = writableObjects(deviceLibraryPath);
    ASSERT_GE(symbols.size(), 10u) << "objdump listed too few objects of " << deviceLibraryPath;
    EXPECT_EQ(uncovered(symbols, device_statics::records()), std::vector<std::string>{});

    // And the check sees an omission: the list without the function-local key lock.
    std::vector<device_statics::Record> withoutLock;
    for (const auto& record : device_statics::records()) {
        if (std::string(record.name) != "kibbus::keyLock()::lock") withoutLock.push_back(record);
    }
    EXPECT_EQ(uncovered(symbols, withoutLock), std::vector<std::string>{"kibbus::keyLock()::lock is not swapped"});
}
