#include "scenario/Query.h"

#include "simulator/RowSearch.h"
#include "simulator/Simulator.h"

#include <iterator>

namespace scenario {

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

constexpr QueryRow queryTable[] = {
    {Query::Screen, "screen", Answer::ScreenWord,
     [](const Simulator& s) { return Value::of(std::string(names::screenName(s))); }},
    {Query::Page, "page", Answer::Page, [](const Simulator& s) { return Value::of(int64_t{s.pageIndex()}); }},
    {Query::Locked, "locked", Answer::Flag, [](const Simulator& s) { return Value::of(s.locked()); }},
    {Query::LockPhase, "lock-phase", Answer::LockPhaseWord,
     [](const Simulator& s) {
         const char* phase = names::lockPhaseName(s.lockPhase());
         return Value::of(std::string(phase ? phase : "?"));
     }},
    {Query::Previews, "previews", Answer::Count, [](const Simulator& s) { return Value::of(int64_t{s.previewCount()}); }},
    {Query::QuickTx, "quick-tx", Answer::Count, [](const Simulator& s) { return Value::of(int64_t{s.quickPage()}); }},
    {Query::Sound, "sound", Answer::Flag, [](const Simulator& s) { return Value::of(s.soundEnabled()); }},
    {Query::Animations, "animations", Answer::Flag, [](const Simulator& s) { return Value::of(s.animations()); }},
    {Query::Luxembourg, "luxembourg", Answer::Flag, [](const Simulator& s) { return Value::of(s.luxembourg()); }},
    {Query::Utc, "utc", Answer::Utc, [](const Simulator& s) { return Value::of(int64_t{s.utc()}); }},
    {Query::Local, "local", Answer::Local, [](const Simulator& s) { return Value::of(s.local()); }},
    {Query::State, "state", Answer::Text, [](const Simulator& s) { return Value::of(std::string(s.state())); }},
    {Query::Received, "received", Answer::Count, [](const Simulator& s) { return Value::of(int64_t{s.rxCount()}); }},
    {Query::Sends, "sends", Answer::Count, [](const Simulator& s) { return Value::of(int64_t{s.simulatedSends()}); }},
    {Query::LastText, "last-text", Answer::Text, [](const Simulator& s) { return Value::of(s.lastSimulatedText()); }},
    {Query::LastChannel, "last-channel", Answer::Channel,
     [](const Simulator& s) { return Value::of(s.lastSimulatedChannel()); }},
    {Query::Overflows, "overflows", Answer::Count,
     [](const Simulator& s) { return Value::of(int64_t{s.textOverflows()}); }},
};

namespace {

constexpr bool inEnumOrder() {
    for (size_t i = 0; i < std::size(queryTable); ++i) {
        if (queryTable[i].query != static_cast<Query>(i)) return false;
    }
    return true;
}
static_assert(inEnumOrder(), "one row per query in the enum's order, so a query's row is its index");

const QueryRow& rowOf(Query query) { return queryTable[static_cast<size_t>(query)]; }

}  // namespace

std::optional<Query> queryNamed(std::string_view name) {
    return fieldOf(rowWhere(queryTable, &QueryRow::name, name), &QueryRow::query);
}

const char* queryName(Query query) { return rowOf(query).name; }
Answer answerOf(Query query) { return rowOf(query).answer; }

std::vector<std::string> queryNames() {
    std::vector<std::string> result;
    for (const QueryRow& row : queryTable) result.emplace_back(row.name);
    return result;
}

Value read(const Simulator& simulator, Query query) { return rowOf(query).read(simulator); }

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
    return std::string(queryName(condition.query)) + " is " + describe(condition.query, actual) +
           ", expected " + describe(condition.query, condition.expected);
}

}  // namespace scenario
