#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mesh/MeshSetup.h"
#include "scenario/Scenario.h"
#include "scenario/ValueReader.h"

// The mesh part of a scenario file: the `mesh:` section and the steps that need it.
namespace scenario {

class MeshReader : public ValueReader {
public:
    explicit MeshReader(std::vector<Diagnostic>& errors) : ValueReader(errors) {}

    // The `mesh:` section; nothing when it has mistakes (each with its message).
    std::optional<mesh::MeshSetup> section(const Node& value);
    // A mesh step: on, expect-radio, move, link, switch-off or switch-on.
    std::optional<StepAction> step(const std::string& step, const Node& value);

private:
    std::optional<mesh::MeshSetup> setup_;
    bool sectionGiven_ = false;

    std::optional<mesh::RadioSettings> radio(const Node& value);
    std::optional<mesh::NodeSetup> node(const Node& value, const std::vector<mesh::NodeSetup>& earlier,
                                        const std::vector<int>& lines);
    std::optional<mesh::Position> position(const Node& value, const std::string& what);
    std::optional<uint32_t> share(const Node& value, const std::string& what);
    std::optional<mesh::LinkSetup> link(const Node& value, const std::string& what,
                                        const std::vector<mesh::NodeSetup>& nodes);
    std::optional<uint32_t> nodeNamed(const Node& value, const std::string& what,
                                      const std::vector<mesh::NodeSetup>& nodes);
    std::optional<StepAction> on(const std::string& step, const Node& value);
    std::optional<StepAction> expectRadio(const std::string& step, const Node& value);
    std::optional<StepAction> move(const std::string& step, const Node& value);
    std::optional<StepAction> linkStep(const std::string& step, const Node& value);
};

}  // namespace scenario
