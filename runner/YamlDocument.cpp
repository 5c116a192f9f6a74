#include "runner/YamlDocument.h"

#include "scenario/read/YamlText.h"

#include <yaml-cpp/yaml.h>

namespace runner {

namespace {

using scenario::Node;

struct TooLarge {
    YAML::Mark mark;
    std::string message;
};

class Converter {
public:
    Node convert(const YAML::Node& yaml, int depth, const Node* around) {
        const std::string beyond = scenario::beyondDocumentLimits(depth, ++count_);
        if (!beyond.empty()) throw TooLarge{yaml.Mark(), beyond};
        Node node;
        const YAML::Mark mark = yaml.Mark();
        node.line = mark.is_null() ? (around ? around->line : 1) : mark.line + 1;
        node.column = mark.is_null() ? (around ? around->column : 1) : mark.column + 1;
        switch (yaml.Type()) {
        case YAML::NodeType::Scalar:
            node.kind = Node::Kind::Scalar;
            node.text = yaml.Scalar();
            break;
        case YAML::NodeType::Sequence:
            node.kind = Node::Kind::Sequence;
            for (const YAML::Node& item : yaml) node.items.push_back(convert(item, depth + 1, &node));
            break;
        case YAML::NodeType::Map:
            node.kind = Node::Kind::Map;
            for (const auto& entry : yaml) {
                Node key = convert(entry.first, depth + 1, &node);
                Node value = convert(entry.second, depth + 1, &key);
                node.entries.emplace_back(std::move(key), std::move(value));
            }
            break;
        default:
            // An empty value is shown where its key is; YAML marks it at the next token.
            node.kind = Node::Kind::Null;
            if (around) {
                node.line = around->line;
                node.column = around->column;
            }
            break;
        }
        return node;
    }

private:
    size_t count_ = 0;
};

scenario::Diagnostic at(const YAML::Mark& mark, std::string message) {
    return {{mark.line + 1, mark.column + 1}, std::move(message)};
}

// yaml-cpp names what it was reading when a line's indentation broke it off; a person wants to
// know which line is off and by how much.
std::string inPlainWords(const std::string& message, const std::string& text, const YAML::Mark& mark) {
    if (message != "end of map not found" && message != "end of sequence not found") return message;
    size_t start = 0;
    for (int line = 0; line < mark.line && start != std::string::npos; ++line) {
        start = text.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return message;
    const size_t spaces = text.find_first_not_of(' ', start) - start;
    return "line " + std::to_string(mark.line + 1) + " is indented by " + std::to_string(spaces) +
           " spaces, which matches no key or list item above it (" + message + ")";
}

}  // namespace

ParsedYaml parseYaml(const std::string& text) {
    ParsedYaml parsed;
    if ((parsed.error = scenario::checkYamlText(text))) return parsed;
    try {
        const YAML::Node document = YAML::Load(text);
        parsed.root = Converter().convert(document, 0, nullptr);
    } catch (const YAML::Exception& failure) {
        parsed.error = at(failure.mark, "YAML: " + inPlainWords(failure.msg, text, failure.mark));
    } catch (const TooLarge& failure) {
        parsed.error = at(failure.mark, failure.message);
    }
    return parsed;
}

}  // namespace runner
