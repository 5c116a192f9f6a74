#include <gtest/gtest.h>

#include "scenario/read/Compiler.h"
#include "scenario/Query.h"
#include "simulator/Names.h"
#include "simulator/Simulator.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The scenario documentation names exactly the steps, events, pages and queries the program knows:
// a name added to a table without its line (or the other way round) fails here.
namespace {

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Every `name` in text; in tables a name ends at its first ':' or space ("`on: NAME`" gives "on"),
// in prose it is whole ("`Live Radio / GPS`").
enum class Cut { AtValue, Whole };
std::set<std::string> codeNames(const std::string& text, Cut cut) {
    std::set<std::string> result;
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
        const size_t close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 1, close - open - 1);
        result.insert(cut == Cut::Whole ? name : name.substr(0, name.find_first_of(": ")));
        open = close + 1;
    }
    return result;
}

// The lines of the section under heading, up to the next heading.
std::vector<std::string> section(const std::vector<std::string>& document, const std::string& heading) {
    std::vector<std::string> result;
    auto line = std::find(document.begin(), document.end(), heading);
    if (line == document.end()) return result;
    for (++line; line != document.end() && !line->starts_with("#"); ++line) result.push_back(*line);
    return result;
}

// The names in the first column of the section's table whose first column is titled column.
std::set<std::string> tableNames(const std::vector<std::string>& document, const std::string& heading,
                                 const std::string& column) {
    std::set<std::string> result;
    bool inTable = false;
    for (const std::string& line : section(document, heading)) {
        if (line.starts_with("| " + column + " |")) {
            inTable = true;
            continue;
        }
        if (!line.starts_with("|")) inTable = false;
        if (!inTable) continue;
        const std::set<std::string> names = codeNames(line.substr(0, line.find('|', 1)), Cut::AtValue);
        result.insert(names.begin(), names.end());
    }
    return result;
}

std::set<std::string> proseNames(const std::vector<std::string>& document, const std::string& heading) {
    std::string text;
    for (const std::string& line : section(document, heading)) text += line + " ";
    return codeNames(text, Cut::Whole);
}

std::set<std::string> asSet(const std::vector<std::string>& names) { return {names.begin(), names.end()}; }

TEST(DocumentedNames, TheScenarioDocumentationNamesWhatTheProgramKnows) {
    const std::vector<std::string> scenarios = lines("docs/scenarios.md");
    const std::vector<std::string> mesh = lines("docs/mesh.md");
    ASSERT_FALSE(scenarios.empty());
    ASSERT_FALSE(mesh.empty());

    std::set<std::string> steps = tableNames(scenarios, "## Steps", "Step");
    const std::set<std::string> meshSteps = tableNames(mesh, "## The file", "Step");
    steps.insert(meshSteps.begin(), meshSteps.end());
    EXPECT_EQ(steps, asSet(scenario::stepNames()));

    EXPECT_EQ(proseNames(scenarios, "### Test events"), asSet(names::eventNames()));
    EXPECT_EQ(tableNames(scenarios, "### Queries for `expect` and `wait-until`", "Query"), asSet(scenario::queryNames()));

    std::set<std::string> pages;
    for (int page = 0; page < Simulator::pageCount(); ++page) pages.insert(Simulator::pageName(page));
    EXPECT_EQ(proseNames(scenarios, "### Pages"), pages);
}

}  // namespace
