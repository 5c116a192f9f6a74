#include "scenario/Query.h"

#include "simulator/Simulator.h"

namespace scenario {

using names::Query;

Value Value::of(bool flag) {
    Value value;
    value.type = Type::Bool;
    value.flag = flag;
    return value;
}

Value Value::of(int64_t number) {
    Value value;
    value.type = Type::Integer;
    value.number = number;
    return value;
}

Value Value::of(std::string text) {
    Value value;
    value.type = Type::Text;
    value.text = std::move(text);
    return value;
}

bool Value::operator==(const Value& other) const {
    if (type != other.type) return false;
    switch (type) {
    case Type::Bool: return flag == other.flag;
    case Type::Integer: return number == other.number;
    case Type::Text: return text == other.text;
    }
    return false;
}

Value read(const Simulator& simulator, Query query) {
    switch (query) {
    case Query::Screen: return Value::of(std::string(names::screenName(simulator)));
    case Query::Page: return Value::of(int64_t{simulator.pageIndex()});
    case Query::Locked: return Value::of(simulator.locked());
    case Query::LockPhase: {
        const char* phase = names::lockPhaseName(simulator.lockPhase());
        return Value::of(std::string(phase ? phase : "?"));
    }
    case Query::Previews: return Value::of(int64_t{simulator.previewCount()});
    case Query::QuickTx: return Value::of(int64_t{simulator.quickPage()});
    case Query::Sound: return Value::of(simulator.soundEnabled());
    case Query::Animations: return Value::of(simulator.animations());
    case Query::Luxembourg: return Value::of(simulator.luxembourg());
    case Query::Utc: return Value::of(int64_t{simulator.utc()});
    case Query::Local: return Value::of(simulator.local());
    case Query::State: return Value::of(std::string(simulator.state()));
    case Query::Received: return Value::of(int64_t{simulator.rxCount()});
    case Query::Sends: return Value::of(int64_t{simulator.simulatedSends()});
    case Query::LastText: return Value::of(simulator.lastSimulatedText());
    case Query::LastChannel: return Value::of(simulator.lastSimulatedChannel());
    case Query::Overflows: return Value::of(int64_t{simulator.textOverflows()});
    }
    return Value{};
}

std::string describe(Query query, const Value& value) {
    switch (value.type) {
    case Value::Type::Bool: return value.flag ? "true" : "false";
    case Value::Type::Text: return "\"" + value.text + "\"";
    case Value::Type::Integer:
        if (query == Query::Page) {
            return "\"" + std::string(Simulator::pageName(static_cast<int>(value.number))) + "\" (" +
                   std::to_string(value.number) + ")";
        }
        return std::to_string(value.number);
    }
    return {};
}

std::optional<std::string> unmet(const Simulator& simulator, const Condition& condition) {
    const Value actual = read(simulator, condition.query);
    if (actual == condition.expected) return std::nullopt;
    return std::string(names::queryName(condition.query)) + " is " + describe(condition.query, actual) +
           ", expected " + describe(condition.query, condition.expected);
}

}  // namespace scenario
