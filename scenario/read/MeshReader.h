#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mesh/MeshSetup.h"
#include "scenario/MeshWords.h"
#include "scenario/Scenario.h"
#include "scenario/read/StepRow.h"
#include "scenario/read/ValueReader.h"

// The mesh part of a scenario file: the `mesh:` section and the steps that need it.
namespace scenario {

class MeshReader : public ValueReader {
public:
    explicit MeshReader(std::vector<Diagnostic>& errors) : ValueReader(errors) {}

    // The `mesh:` section; nothing when it has mistakes (each with its message).
    std::optional<mesh::MeshSetup> section(const Node& value);
    // The nodes a mesh step acts on; nothing when the section is missing (this step's mistake, with
    // its message) or broken (its own messages have said what is wrong).
    const std::vector<mesh::NodeSetup>* nodesFor(const std::string& step, const Node& value);

    std::optional<uint32_t> nodeNamed(const Node& value, const std::string& what,
                                      const std::vector<mesh::NodeSetup>& nodes);
    std::optional<mesh::Position> position(const Node& value, const std::string& what);
    std::optional<mesh::LinkSetup> link(const Node& value, const std::string& what,
                                        const std::vector<mesh::NodeSetup>& nodes);

private:
    std::optional<mesh::MeshSetup> setup_;
    bool sectionGiven_ = false;

    std::optional<mesh::RadioSettings> radio(const Node& value);
    // The names taken so far, by their letters in lower case: the name as written and its line.
    using TakenNames = std::unordered_map<std::string, std::pair<std::string, int>>;
    bool settings(const Fields& found, mesh::MeshSetup& setup);
    bool nodes(const Node& list, std::vector<mesh::NodeSetup>& into);
    bool links(const Node& list, mesh::MeshSetup& setup);
    std::optional<mesh::NodeSetup> node(const Node& value, const TakenNames& taken);
    std::optional<std::string> nodeName(const Node& value, const TakenNames& taken);
    bool nodeFields(const Fields& found, const std::string& what, mesh::NodeSetup& result);
    bool botAnswers(const Node& map, const std::string& what, std::vector<mesh::BotAnswer>& into);
    std::optional<mesh::NodeSetup::Chatter> chatter(const Node& value, const std::string& what);
    std::optional<std::string> channelField(const Node& value, const std::string& what);
    bool dutyCycle(const Fields& found, mesh::MeshSetup& setup);
    // One of a table's words, as its value.
    template <typename Value, std::size_t count>
    std::optional<Value> choice(const Node& value, const std::string& what, const ChoiceWord<Value> (&rows)[count]) {
        const auto written = word(value, what, wordsOf(rows));
        return written ? valueNamed(rows, *written) : std::nullopt;
    }
    std::optional<uint32_t> share(const Node& value, const std::string& what);
};

// The steps that need the mesh section: on, expect-radio, move, link, switch-off and switch-on.
std::span<const StepRow<MeshReader>> meshStepRows();

}  // namespace scenario
