#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Every read-only query of the facade, as `expect` and `wait-until` name them.
enum class Query : uint8_t {
    Screen, Page, Locked, LockPhase, Previews, QuickTx, Sound, Animations, Luxembourg,
    Utc, Local, State, Received, Sends, LastText, LastChannel, Overflows,
};

// How a file writes the value a query is expected to answer.
enum class Answer : uint8_t {
    ScreenWord,     // home, splash, preview
    LockPhaseWord,  // unlocked, closing, locked, opening, open
    Page,           // a page by name or number
    Flag,           // true or false
    Count,          // 0 to 2^32 - 1
    Utc,            // seconds since 1970 or an ISO date
    Local,          // local seconds, or an ISO date
    Text,           // any text
    Channel,        // a channel name, with or without its #
};

// Everything known about a query, one row each in the documentation's order.
struct QueryRow {
    Query query;
    const char* name;
    Answer answer;
    Value (*read)(const Simulator& simulator);
};

extern const QueryRow queryTable[17];

std::optional<Query> queryNamed(std::string_view name);
const char* queryName(Query query);
Answer answerOf(Query query);
std::vector<std::string> queryNames();

struct Condition {
    Query query;
    Value expected;
    Location where;
};

Value read(const Simulator& simulator, Query query);

// A value as a reader writes it: pages by name and number, texts quoted.
std::string describe(Query query, const Value& value);

// Empty when the condition holds, otherwise e.g. `page is "Home" (0), expected "Timezone" (1)`.
std::optional<std::string> unmet(const Simulator& simulator, const Condition& condition);

}  // namespace scenario
