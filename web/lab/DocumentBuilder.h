#pragma once

#include <optional>
#include <vector>

#include "scenario/read/Compiler.h"
#include "scenario/Document.h"

// Builds a scenario document tree from the page's walk over the nodes of its YAML parser: maps and
// sequences are opened and closed around their children, a map's children come as key, value, key,
// value. A tree deeper or larger than a scenario file may be is refused with a message, as the
// desktop's reader refuses it.
class DocumentBuilder {
public:
    void clear();
    // open and leaf return false once the tree went beyond the limits: the walk can stop there.
    bool open(scenario::Node::Kind kind, int line, int column);
    void close();
    bool leaf(scenario::Node node);
    // The finished document (a null node until something was added).
    const scenario::Node& document() const { return document_; }
    // Why the tree cannot be a scenario file (it went beyond the limits); empty when it can.
    const std::vector<scenario::Diagnostic>& problems() const { return problems_; }

private:
    void add(scenario::Node node);
    bool counted(int line, int column);

    struct Open {
        scenario::Node node;
        std::optional<scenario::Node> key;  // a map's key waiting for its value
    };
    std::vector<Open> open_;  // innermost last
    scenario::Node document_;
    std::vector<scenario::Diagnostic> problems_;
    size_t nodes_ = 0;
};
