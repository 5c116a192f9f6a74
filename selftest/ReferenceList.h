#pragma once

#include <string>

namespace selftest {

// "<64 hex digits>  <fixture name>", the line a fixture must find (or, blessing, writes).
std::string referenceLine(const std::string& digestHex, const std::string& fixtureName);

// Empties the list before a bless run; false when it cannot be written.
bool clearReferenceList(const std::string& path);

// Appends the line and a line feed; false when the list cannot be written.
bool appendReferenceLine(const std::string& path, const std::string& line);

// True when some line of the list, read afresh, equals this one byte for byte (only the line
// feed is removed, so a carriage return makes a line differ).
bool referenceListHas(const std::string& path, const std::string& line);

}  // namespace selftest
