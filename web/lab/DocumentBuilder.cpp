#include "web/lab/DocumentBuilder.h"

#include <utility>

using scenario::Node;

void DocumentBuilder::clear() {
    open_.clear();
    document_ = Node();
    problems_.clear();
    nodes_ = 0;
}

// Once over a limit, the rest of the tree is dropped and the first place that went over is reported.
bool DocumentBuilder::counted(int line, int column) {
    if (!problems_.empty()) return false;
    std::string beyond = scenario::beyondDocumentLimits(int(open_.size()), ++nodes_);
    if (!beyond.empty()) problems_.push_back({{line, column}, std::move(beyond)});
    return problems_.empty();
}

bool DocumentBuilder::open(Node::Kind kind, int line, int column) {
    if (!counted(line, column)) return false;
    Node node;
    node.kind = kind;
    node.line = line;
    node.column = column;
    open_.push_back({std::move(node), std::nullopt});
    return true;
}

void DocumentBuilder::close() {
    if (open_.empty()) return;
    Node node = std::move(open_.back().node);
    open_.pop_back();
    add(std::move(node));
}

bool DocumentBuilder::leaf(Node node) {
    if (!counted(node.line, node.column)) return false;
    add(std::move(node));
    return true;
}

void DocumentBuilder::add(Node node) {
    if (open_.empty()) {
        document_ = std::move(node);
        return;
    }
    Open& parent = open_.back();
    if (parent.node.kind == Node::Kind::Sequence) {
        parent.node.items.push_back(std::move(node));
    } else if (!parent.key) {
        parent.key = std::move(node);
    } else {
        parent.node.entries.emplace_back(std::move(*parent.key), std::move(node));
        parent.key.reset();
    }
}
