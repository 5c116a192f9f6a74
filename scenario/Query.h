#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scenario/Document.h"
#include "simulator/Names.h"

class Simulator;

// Facade queries as values that a scenario can expect and wait for.
namespace scenario {

struct Value {
    enum class Type { Bool, Integer, Text };
    Type type = Type::Integer;
    bool flag = false;
    int64_t number = 0;
    std::string text;

    static Value of(bool flag);
    static Value of(int64_t number);
    static Value of(std::string text);
    bool operator==(const Value& other) const;
};

struct Condition {
    names::Query query;
    Value expected;
    Location where;
};

Value read(const Simulator& simulator, names::Query query);

// A value as a reader writes it: pages by name and number, texts quoted.
std::string describe(names::Query query, const Value& value);

// Empty when the condition holds, otherwise e.g. `page is "Home" (0), expected "Timezone" (1)`.
std::optional<std::string> unmet(const Simulator& simulator, const Condition& condition);

}  // namespace scenario
