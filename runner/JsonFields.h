#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "runner/Json.h"

// Reading a record's members of the kind they must have: each false when the member is missing or
// of another kind, so one bad field makes the whole record unreadable rather than half read.
namespace runner {

// A member of the wanted kind, or null.
const JsonValue* fieldOf(const JsonValue& object, const char* name, JsonValue::Kind kind);
bool textField(const JsonValue& object, const char* name, std::string& text);
bool booleanField(const JsonValue& object, const char* name, bool& value);
// A whole number from 0 up, as counts and times are.
bool countField(const JsonValue& object, const char* name, uint64_t& count);
bool isCount(const JsonValue& value);
// An array of exactly these kinds, in this order; its numbers whole.
bool tupleOf(const JsonValue& value, std::initializer_list<JsonValue::Kind> kinds);

}  // namespace runner
