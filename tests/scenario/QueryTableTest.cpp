/*
 * Checks the query table from two sides: each name must lead to one query and back to itself, and
 * each row's reading on a fresh simulator must have the value type that its kind of answer is read
 * into. Both tests walk the full list, so a new row is covered without an edit here.
 */
#include <gtest/gtest.h>

#include "scenario/Query.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <set>
#include <string>
#include <vector>

namespace {

using scenario::Answer;
using scenario::Value;

TEST(QueryTable, NamesAreDistinctAndRoundTrip) {
    const std::vector<std::string> all = scenario::queryNames();
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    for (const std::string& name : all) {
        const auto query = scenario::queryNamed(name);
        ASSERT_TRUE(query) << name;
        EXPECT_EQ(scenario::queryName(*query), name);
    }
    EXPECT_EQ(scenario::queryNamed("lock-phase"), scenario::Query::LockPhase);
    // Lookup is exact, so the camel-case spelling finds nothing; names::nearest still leads from a
    // near miss to the real name.
    EXPECT_EQ(scenario::queryNamed("lockPhase"), std::nullopt);
    EXPECT_EQ(names::nearest("lockphase", all), "lock-phase");
}

// A row's reading must have the type its written answer is read into, or every expect of that
// query would fail whatever the file says.
TEST(QueryTable, EachReadingHasTheTypeOfItsWrittenAnswer) {
    Simulator simulator;
    for (const scenario::QueryRow& row : scenario::queryTable) {
        // Text is also the fallback: an answer kind without a case below would be checked as Text.
        Value::Type type = Value::Type::Text;
        switch (row.answer) {
        case Answer::Flag: type = Value::Type::Bool; break;
        case Answer::Page:
        case Answer::Count:
        case Answer::Utc:
        case Answer::Local: type = Value::Type::Integer; break;
        case Answer::ScreenWord:
        case Answer::LockPhaseWord:
        case Answer::Text:
        case Answer::Channel: type = Value::Type::Text; break;
        }
        EXPECT_EQ(row.read(simulator).type, type) << row.name;
    }
}

}  // namespace
