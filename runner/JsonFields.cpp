#include "runner/JsonFields.h"

#include <cmath>

namespace runner {

const JsonValue* fieldOf(const JsonValue& object, const char* name, JsonValue::Kind kind) {
    const JsonValue* value = object.member(name);
    return value && value->kind == kind ? value : nullptr;
}

bool textField(const JsonValue& object, const char* name, std::string& text) {
    const JsonValue* value = fieldOf(object, name, JsonValue::Kind::String);
    if (value) text = value->text;
    return value;
}

bool booleanField(const JsonValue& object, const char* name, bool& result) {
    const JsonValue* value = fieldOf(object, name, JsonValue::Kind::Boolean);
    if (value) result = value->boolean;
    return value;
}

bool isCount(const JsonValue& value) {
    return value.kind == JsonValue::Kind::Number && value.number >= 0 && value.number <= 9.0e15 &&
           std::floor(value.number) == value.number;
}

bool countField(const JsonValue& object, const char* name, uint64_t& count) {
    const JsonValue* value = object.member(name);
    if (!value || !isCount(*value)) return false;
    count = static_cast<uint64_t>(value->number);
    return true;
}

bool tupleOf(const JsonValue& value, std::initializer_list<JsonValue::Kind> kinds) {
    if (value.kind != JsonValue::Kind::Array || value.items.size() != kinds.size()) return false;
    size_t i = 0;
    for (const JsonValue::Kind kind : kinds) {
        const JsonValue& item = value.items[i++];
        if (item.kind != kind || (kind == JsonValue::Kind::Number && std::floor(item.number) != item.number)) return false;
    }
    return true;
}

}  // namespace runner
