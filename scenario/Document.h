#pragma once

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

    static Node scalar(std::string value, int line = 0, int column = 0) {
        Node node;
        node.kind = Kind::Scalar;
        node.text = std::move(value);
        node.line = line;
        node.column = column;
        return node;
    }
};

}  // namespace scenario
