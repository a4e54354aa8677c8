// The scene tree as text: one node a line, indented two spaces per depth, children in drawing
// order. Each line: kind, name, tag, z, position, visible, opacity, rotation, then the node's own
// fields (frame or file of a sprite, text of a label, ...).
#pragma once

#include <string>

namespace engine {

class Node;

std::string dumpTree(const Node* root);
std::string describeNode(const Node* node);

}  // namespace engine
