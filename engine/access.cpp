/*
 * Finds the named controls a person could touch right now, puts them in reading order and works
 * them by synthetic touches. The list starts from the running scene's visible nodes and keeps a
 * widget only if the runtime's own touch lookup finds it at its test point. Pressing and sliding
 * go through that same runtime as a touch at a world point, so both depend on the current layout.
 */
#include "engine/access.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/node.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace engine {

namespace {

// Taps made for keyboard and assistive technology use their own touch id.
constexpr int kAccessTouchId = 0x4143;
// Controls whose centres lie this close in height read as one row, left to right.
constexpr float kRowTolerance = 45;

// A hidden node ends the walk, so its children are left out even if they are marked visible
// themselves.
void collectNamed(Node* node, std::vector<Widget*>& out) {
    if (!node->isVisible()) return;
    if (auto* w = dynamic_cast<Widget*>(node); w && !w->accessible().name.empty()) out.push_back(w);
    for (Node* c : node->getChildren()) collectNamed(c, out);
}

}  // namespace

Vec2 centreOf(const Node* node) {
    Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// Taking the smaller corner and absolute differences keeps width and height from going negative
// when a node is mirrored.
Rect worldBoxOf(const Node* node) {
    Size s = node->getContentSize();
    Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// A slider is tested at the point of its present percent, other widgets at their centre. If the
// lookup finds another widget there, this one does not count as reachable.
bool isReachable(const Widget* widget) {
    Vec2 point = widget->accessible().role == AccessibleRole::Slider
                     ? static_cast<const Slider*>(widget)->worldPointAt(
                           static_cast<const Slider*>(widget)->getPercent())
                     : centreOf(widget);
    return runtime().touchTargetAt(point) == widget;
}

std::vector<Widget*> reachableControls() {
    std::vector<Widget*> named;
    if (Scene* scene = runtime().getRunningScene()) collectNamed(scene, named);
    std::vector<Widget*> out;
    for (Widget* w : named)
        if (isReachable(w)) out.push_back(w);
    // Top first; controls whose centres lie within the tolerance of a row's first read left to
    // right.
    std::stable_sort(out.begin(), out.end(), [](const Widget* a, const Widget* b) {
        // World y grows upwards, so the larger y comes first.
        return centreOf(a).y > centreOf(b).y;
    });
    for (std::size_t start = 0; start < out.size();) {
        std::size_t end = start + 1;
        // Rows are measured from their first control, not from neighbour to neighbour: with
        // heights 100, 60 and 30, 60 joins the row (40 below) but 30 starts a new one (70 below).
        float top = centreOf(out[start]).y;
        while (end < out.size() && top - centreOf(out[end]).y <= kRowTolerance) ++end;
        std::stable_sort(
            out.begin() + start, out.begin() + end,
            [](const Widget* a, const Widget* b) { return centreOf(a).x < centreOf(b).x; });
        start = end;
    }
    return out;
}

void tapAt(Vec2 point) {
    runtime().touchBegan(kAccessTouchId, point);
    runtime().touchEnded(kAccessTouchId, point);
}

void press(Widget* widget) { tapAt(centreOf(widget)); }

// Sets the value by tapping the spot that stands for the percent, not by writing it to the slider.
void slideTo(Slider* slider, int percent) { tapAt(slider->worldPointAt(percent)); }

}  // namespace engine
