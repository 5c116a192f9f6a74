#include "scenario/Utf16Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf16Text, ByteOrderMarkDecidesTheOrderAndBrokenFilesSayWhy) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"UTF-8 stays as it is", "version: 1\n\xC3\xA4", "version: 1\n\xC3\xA4", ""},
        {"little-endian", "\xFF\xFE" "v\0\xE4\0\n\0"s, "v\xC3\xA4\n", ""},
        {"big-endian, a euro sign", "\xFE\xFF\0v\x20\xAC"s, "v\xE2\x82\xAC", ""},
        {"a surrogate pair is one character", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80", ""},
        {"only the mark", "\xFF\xFE", "", ""},
        {"an odd number of bytes", "\xFF\xFEv\0\n"s, "", "the file starts as UTF-16LE but has an odd number of bytes"},
        {"half a pair", "\xFE\xFF\xD8\x3D\0v"s, "", "the UTF-16BE file has half of a surrogate pair at byte 2"},
        {"a low half alone", "\xFF\xFEv\0\x00\xDE"s, "", "the UTF-16LE file has half of a surrogate pair at byte 4"},
    };
    for (const Case& c : cases) {
        const scenario::DecodedText decoded = scenario::utf8FromUtf16(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.what;
        EXPECT_EQ(decoded.problem, c.problem) << c.what;
    }
}

}  // namespace
