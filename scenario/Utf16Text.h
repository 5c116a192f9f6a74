#pragma once

#include <string>
#include <string_view>

// Some editors and shells save text as UTF-16 with a byte-order mark; YAML allows it. Such a file
// is read as the same text in UTF-8, by the runner and the page alike.
namespace scenario {

struct DecodedText {
    std::string text;     // UTF-8
    std::string problem;  // why the bytes are not UTF-16 after all; empty when they are
};

// True when the bytes start with a UTF-16 byte-order mark (FF FE or FE FF).
bool hasUtf16ByteOrderMark(std::string_view bytes);

// The text after a UTF-16 byte-order mark, in UTF-8 without the mark; bytes without the mark are
// returned as they are.
DecodedText utf8FromUtf16(std::string_view bytes);

}  // namespace scenario
