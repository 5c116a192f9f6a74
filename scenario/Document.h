#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A parsed scenario document as plain data: whichever YAML parser read the file (yaml-cpp here,
// a JavaScript parser in the web page) hands over this tree, and everything after it is shared.
namespace scenario {

struct Location {
    int line = 0;  // 1-based; 0 when unknown
    int column = 0;
};

struct Node {
    enum class Kind { Null, Scalar, Sequence, Map };

    Kind kind = Kind::Null;
    int line = 0;    // 1-based position of the node in the file, for messages
    int column = 0;
    std::string text;                            // Scalar: the value as written, without quotes
    std::vector<Node> items;                     // Sequence
    std::vector<std::pair<Node, Node>> entries;  // Map: key and value in file order, duplicates kept

    Node();
    static Node scalar(std::string value, int line = 0, int column = 0);
};

// Defined once Node is complete: a pair of Nodes needs the whole type (clang insists).
inline Node::Node() = default;

inline Node Node::scalar(std::string value, int line, int column) {
    Node node;
    node.kind = Kind::Scalar;
    node.text = std::move(value);
    node.line = line;
    node.column = column;
    return node;
}

// Bounds of a document tree, whichever parser builds it: aliases can repeat a subtree many times
// over (or refer to themselves), so a reader stops at these. The message for a node at this depth
// (the root at 0) that is the count-th of its file, or "" while both are within the bounds.
constexpr int maxDocumentDepth = 64;
constexpr std::size_t maxDocumentNodes = 100000;

inline std::string beyondDocumentLimits(int depth, std::size_t count) {
    if (depth > maxDocumentDepth) return "values nested deeper than " + std::to_string(maxDocumentDepth) + " levels";
    if (count > maxDocumentNodes) return "more than " + std::to_string(maxDocumentNodes) + " values in one file";
    return {};
}

}  // namespace scenario
