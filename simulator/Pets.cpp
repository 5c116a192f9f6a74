/*
 * Serves pet names and German descriptions from one constant table in which a pet's position is
 * its index.
 */
#include "simulator/Pets.h"

namespace kibbus_pets {
namespace {

struct Pet {
    const char* name;
    const char* description;
};

constexpr Pet pets[count] = {
    {"KUV", "Katze"},
    {"FOXY", "Fuchs"},
    {"OWL", "Eule"},
    {"BYTE", "Roboter"},
    {"AXO", "Axolotl"},
    {"LEO", "Löwe"},
    {"UNI", "Einhorn"},
    {"CHIP", "Eichhörnchen"},
    {"BUN", "Hase"},
    {"PANDA", "Panda"},
    {"PIP", "Pinguin"},
    {"DRACO", "Drache"},
    {"MOCHI", "Geist"},
    {"FROG", "Frosch"},
    {"TURT", "Schildkröte"},
    {"BEE", "Biene"},
};

constexpr const char* unknown = "Unknown";

}  // namespace

const char* name(uint8_t index) {
    // The index is unsigned, so this one comparison is the whole range check; 16 already gives
    // "Unknown".
    return index < count ? pets[index].name : unknown;
}

const char* description(uint8_t index) {
    return index < count ? pets[index].description : unknown;
}

}  // namespace kibbus_pets
