#include "scenario/read/MeshReader.h"

// The steps that act on the mesh, read with the mesh section's nodes.
namespace scenario {

namespace {

using Kind = Node::Kind;

std::optional<StepAction> readOn(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    const auto node = nodes ? reader.nodeNamed(value, step, *nodes) : std::nullopt;
    if (!node) return std::nullopt;
    if ((*nodes)[*node].kind != mesh::NodeKind::Device) {
        reader.error(value, step + ": " + quoted(value.text) + " is not a device; the steps act on devices only");
        return std::nullopt;
    }
    return OnNode{*node};
}

std::optional<StepAction> readExpectRadio(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    if (!nodes) return std::nullopt;
    const auto found = reader.fields(value, step, {"sent", "lost", "collisions", "dropped", "heard-by", "sent-by"});
    if (!found) return std::nullopt;
    ExpectRadio result;
    bool ok = true;
    for (const auto& [key, field] : found->inOrder) {
        using What = RadioCount::What;
        if (key == "heard-by" || key == "sent-by") {
            const What what = key == "heard-by" ? What::HeardBy : What::SentBy;
            if (field->kind != Kind::Map || field->entries.empty()) {
                reader.error(*field, step + ": " + key + " needs a map of node names and counts, e.g. {Hill: 2}");
                ok = false;
                continue;
            }
            for (const auto& [name, count] : field->entries) {
                const auto node = reader.nodeNamed(name, step + ": " + key, *nodes);
                const auto expected = reader.integer(count, step + ": " + key + ": " + name.text, 0, UINT32_MAX);
                if (node && expected) result.counts.push_back({what, *node, uint64_t(*expected), key + " " + name.text});
                ok = ok && node && expected;
            }
            continue;
        }
        const What what = key == "sent"   ? What::Sent
                          : key == "lost" ? What::Lost
                          : key == "dropped" ? What::Dropped
                                             : What::Collisions;
        const auto expected = reader.integer(*field, step + ": " + key, 0, UINT32_MAX);
        if (expected) result.counts.push_back({what, 0, uint64_t(*expected), key});
        ok = ok && expected;
    }
    if (ok && result.counts.empty()) {
        reader.error(value, step + " needs at least one of sent, lost, collisions, dropped, heard-by, sent-by");
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<StepAction> readMove(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    if (!nodes) return std::nullopt;
    const auto found = reader.fields(value, step, {"node", "to"}, {"node", "to"});
    if (!found) return std::nullopt;
    const auto node = reader.nodeNamed(*(*found)["node"], step + ": node", *nodes);
    const auto to = reader.position(*(*found)["to"], step + ": to");
    if (!node || !to) return std::nullopt;
    return MoveNode{*node, *to};
}

std::optional<StepAction> readLink(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    const auto written = nodes ? reader.link(value, step, *nodes) : std::nullopt;
    if (!written) return std::nullopt;
    return LinkChange{written->a, written->b, written->rule};
}

// switch-off and switch-on
std::optional<StepAction> readSwitch(MeshReader& reader, const std::string& step, const Node& value) {
    const auto* nodes = reader.nodesFor(step, value);
    const auto node = nodes ? reader.nodeNamed(value, step, *nodes) : std::nullopt;
    if (!node) return std::nullopt;
    return SwitchNode{*node, step == "switch-on"};
}

const StepRow<MeshReader> rows[] = {
    {"on", readOn},
    {"expect-radio", readExpectRadio},
    {"move", readMove},
    {"link", readLink},
    {"switch-off", readSwitch},
    {"switch-on", readSwitch},
};

}  // namespace

std::span<const StepRow<MeshReader>> meshStepRows() { return rows; }

}  // namespace scenario
