/*
 * Writes a scene tree as text, depth first, each node before its children. dumpInto adds the
 * indent and the line break, while describeNode builds the bare line, so it also serves for a
 * single node. A null root gives an empty text.
 */
#include "engine/tree_dump.h"

#include <cstdio>

#include "engine/node.h"

namespace engine {

namespace {
// Two decimals without trailing zeros: 1.50 becomes 1.5 and 2.00 becomes 2. A tiny negative such
// as -0.001 prints as -0.00, is cut to -0 and ends as 0.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.2f", static_cast<double>(v));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

void dumpInto(const Node* node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += describeNode(node);
    out += '\n';
    for (const Node* c : node->getChildren()) dumpInto(c, depth + 1, out);
}
}  // namespace

std::string describeNode(const Node* n) {
    std::string line = n->kind();
    line += " name=\"" + n->getName() + "\"";
    line += " tag=" + std::to_string(n->getTag());
    line += " z=" + std::to_string(n->getLocalZOrder());
    line += " pos=(" + number(n->getPositionX()) + "," + number(n->getPositionY()) + ")";
    line += " size=(" + number(n->getContentSize().width) + "," +
            number(n->getContentSize().height) + ")";
    line += std::string(" visible=") + (n->isVisible() ? "1" : "0");
    line += " opacity=" + std::to_string(n->getOpacity());
    line += " rotation=" + number(n->getRotation());
    // Written only when an axis differs from 1, which keeps ordinary lines short.
    if (n->getScaleX() != 1 || n->getScaleY() != 1)
        line += " scale=(" + number(n->getScaleX()) + "," + number(n->getScaleY()) + ")";
    line += n->describe();
    return line;
}

std::string dumpTree(const Node* root) {
    std::string out;
    if (root) dumpInto(root, 0, out);
    return out;
}

}  // namespace engine
