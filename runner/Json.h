#pragma once

#include <optional>
#include <string>
#include <vector>

// Reads the little JSON a run's record needs (mesh::jsonString writes its strings). Strings are
// kept as bytes: whatever a scenario file held (even broken UTF-8) comes back exactly as written.
namespace runner {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // Not pairs: a pair of JsonValue inside JsonValue is of an incomplete type, which clang refuses.
    std::vector<JsonMember> members;

    // The member of an object by name; null when there is none.
    const JsonValue* member(const std::string& name) const;
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

struct ParsedJson {
    JsonValue value;
    std::string problem;  // "byte 12: ..." when the text is not one JSON value
};
ParsedJson parseJson(const std::string& text);

}  // namespace runner
