#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace selftest {

// "<64 hex digits>  <fixture name>", the line a fixture must find (or, blessing, writes).
std::string referenceLine(const std::string& digestHex, const std::string& fixtureName);

// The list a compare run checks against, read once at its start. A fixture matches when some
// line equals its line byte for byte (only the line feed is removed, so a carriage return makes
// a line differ); order, repeats, blank and foreign lines do not matter.
class ReferenceList {
public:
    explicit ReferenceList(const std::string& path);

    bool has(const std::string& line) const { return lines_.count(line) != 0; }

    // The failure message for a fixture whose line is missing: the plain mismatch, or what is
    // wrong with the list itself (not found, unreadable, empty, lines in another form).
    std::string mismatch(const std::string& fixtureName) const;

private:
    std::string path_;
    bool found_ = true;
    std::string unreadable_;  // the system's reason when the file could not be read
    std::unordered_set<std::string> lines_;
    size_t foreignLines_ = 0;  // neither blank nor "<digest>  <name>"
    size_t firstForeignLine_ = 0;
};

}  // namespace selftest
