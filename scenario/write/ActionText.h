#pragma once

#include <cstdint>
#include <string>

#include "scenario/Action.h"

// An Action as the scenario line that the compiler reads back as the same Action: the recorder
// writes a session with it, and the round trip is tested over random actions.
namespace scenario {

// The step without its "- ": "key: right", "event: rx-packet", "reset", "set: {utc: 1782864000}".
std::string stepText(const Action& action);

// "Live Radio / GPS" needs quotes in a file, "Timezone" does not.
std::string yamlScalar(const std::string& text);

// A value with three decimals at most, as the reader takes it: 12345 -> "12.345", -5000 -> "-5".
std::string decimalText(int64_t thousandths);

// "{a: 1, b: 2}" from the entries that are given.
class FlowMap {
public:
    FlowMap& add(const char* key, const std::string& value);
    std::string text() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

}  // namespace scenario
