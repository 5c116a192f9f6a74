/*
 * Looks up pet names and descriptions by index and compares them byte for byte, umlauts included:
 * 15 is the last index with an entry, while 16 and 255 both give "Unknown".
 */
#include <gtest/gtest.h>

#include <string>

#include "simulator/Pets.h"

namespace {

TEST(PetTables, NamesAndUtf8DescriptionsWithUnknownOutOfRange) {
    struct Case {
        uint8_t index;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {0, "KUV", "Katze"},
        {5, "LEO", "L\xC3\xB6we"},
        {7, "CHIP", "Eichh\xC3\xB6rnchen"},
        {14, "TURT", "Schildkr\xC3\xB6te"},
        {15, "BEE", "Biene"},
        {16, "Unknown", "Unknown"},
        {255, "Unknown", "Unknown"},
    };
    for (const Case& c : cases) {
        // The cast to int prints the index as a number, not as a character.
        EXPECT_EQ(std::string(kibbus_pets::name(c.index)), c.name) << int(c.index);
        EXPECT_EQ(std::string(kibbus_pets::description(c.index)), c.description) << int(c.index);
    }
}

}  // namespace
