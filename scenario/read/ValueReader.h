#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenario/read/Compiler.h"
#include "scenario/Document.h"

// Reading the values of a scenario document: each reader checks one value and, when it is wrong,
// leaves a message at the value's line and column that names what was expected.
namespace scenario {

Location at(const Node& node);
// The text in double quotes; a long one cut short, with its length.
std::string quoted(const std::string& text);
const char* kindName(Node::Kind kind);
// "; did you mean "x"?" for the nearest candidate, or "" when none is near.
std::string suggest(const std::string& word, const std::vector<std::string>& candidates);
// A value as a message shows it: a single value in quotes, anything else by its kind.
std::string shown(const Node& node);
// The end of a message about a wrong value: "; got " and the value shown, with the nearest of
// candidates suggested for a single value.
std::string got(const Node& node, const std::vector<std::string>& candidates = {});
std::string joined(const std::vector<std::string>& words, const char* separator = ", ");
// Channel names are written without their "#": YAML would read the rest of the line as a comment.
std::string channelName(const std::string& written);

// The entries of one map, checked against the names it may hold.
class Fields {
public:
    const Node* operator[](const std::string& name) const {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second;
    }
    std::map<std::string, const Node*> values;
    std::vector<std::pair<std::string, const Node*>> inOrder;
};

class ValueReader {
public:
    explicit ValueReader(std::vector<Diagnostic>& errors) : errors_(errors) {}

    void error(const Node& node, std::string message) { errors_.push_back({at(node), std::move(message)}); }

    std::optional<Fields> fields(const Node& map, const std::string& what, const std::vector<std::string>& allowed,
                                 const std::vector<std::string>& required = {});
    std::optional<std::string> text(const Node& node, const std::string& what);
    std::optional<bool> flag(const Node& node, const std::string& what);
    std::optional<int64_t> integer(const Node& node, const std::string& what, int64_t low, int64_t high);
    std::optional<uint32_t> duration(const Node& node, const std::string& what, uint32_t low, uint32_t high);
    std::optional<int64_t> milli(const Node& node, const std::string& what, int64_t low, int64_t high);
    std::optional<std::string> word(const Node& node, const std::string& what, const std::vector<std::string>& words);

private:
    std::vector<Diagnostic>& errors_;
};

// Reads a field the file may leave out: when it is given, read(field), and into takes what that
// reads. False only when the field is given and wrong (read has left the message).
template <class Into, class Read>
bool take(const Node* field, Into& into, Read read) {
    if (!field) return true;
    const auto written = read(*field);
    if (written) into = static_cast<Into>(*written);
    return written.has_value();
}

}  // namespace scenario
