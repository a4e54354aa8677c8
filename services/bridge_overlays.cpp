/*
 * Draws the short notice and the panel of scores kept on this device, both added to the running
 * scene under fixed names. Before a notice is shown, the tree of the running scene is walked for
 * the visible parts of buttons and labels, and the notice is moved up until it covers none of
 * them. The score panel takes one row per level and is closed through the shared overlay parts.
 */
#include "services/bridge_overlays.h"

#include <vector>

#include "assets/resources.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "services/internet_config.h"
#include "services/overlay_parts.h"
#include "state/difficulty_names.h"

namespace bridgeOverlays {

namespace {

engine::Label* makeLabel(const std::string& text, float scale) {
    return overlayParts::label(text, scale);
}

engine::Rect worldRect(const engine::Node* node) {
    // The node's own box, taken through its whole chain of transforms, so boxes from different
    // parents can be compared.
    const engine::Size size = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
}

// What a player reads or taps on the running screen, as drawn (a clipping parent cuts it).
void collectControls(const engine::Node* node, engine::Rect clip, std::vector<engine::Rect>& out) {
    // A notice still showing is replaced by the new one.
    if (!node->isVisible() || node->getName() == kNoticeName) return;
    // `clip` is passed by value: the cut holds for this node and its children, not for its
    // siblings.
    if (node->clipsChildren()) clip = clip.intersection(worldRect(node));
    // Nothing below an empty clip can be seen, so the whole branch is left out.
    if (clip.size.width <= 0 || clip.size.height <= 0) return;
    if (dynamic_cast<const engine::Button*>(node) != nullptr ||
        dynamic_cast<const engine::Label*>(node) != nullptr) {
        // A button or label counts as one box and its children aren't visited. Other nodes, such
        // as layers and sprites, add no box and are just passed through.
        const engine::Rect shown = worldRect(node).intersection(clip);
        if (shown.size.width > 0 && shown.size.height > 0) out.push_back(shown);
        return;
    }
    for (const engine::Node* child : node->getChildren()) collectControls(child, clip, out);
}

// The lowest place for a notice near the bottom that covers no button or text of the screen
// (the result page's buttons stand there); the bottom itself when none is free.
float noticeBottom(engine::Rect box) {
    const engine::Scene* scene = engine::runtime().getRunningScene();
    if (scene == nullptr) return box.origin.y;
    const engine::Size visible = engine::runtime().getVisibleSize();
    std::vector<engine::Rect> controls;
    collectControls(scene, engine::Rect(0, 0, visible.width, visible.height), controls);
    // The starting place is kept, since box.origin.y changes below and this is also the fallback.
    const float lowest = box.origin.y, gap = 8;
    // Another pass follows each move, because the new place may hit a control that was already
    // passed in the list. A box from 14 to 74 that meets a button from 40 to 100 goes to 108; if a
    // text from 150 to 200 is there, it goes on to 208. The box only moves up, so the loop ends
    // when nothing is hit or the limit below is passed.
    for (bool moved = true; moved;) {
        moved = false;
        for (const engine::Rect& control : controls) {
            if (!control.intersects(box)) continue;
            box.origin.y = control.maxY() + gap;
            moved = true;
        }
        // Past the middle of the screen the search gives up, and the notice stands at the bottom
        // over whatever is there.
        if (box.maxY() > visible.height / 2) return lowest;
    }
    return box.origin.y;
}

}  // namespace

void showNotice(const std::string& text) {
    const engine::Size visible = engine::runtime().getVisibleSize();
    const float width = 640, height = 60;
    // Opacity passes down to children: the see-through strip is a sibling of the text.
    engine::Node* notice = engine::Node::create();
    notice->setContentSize(engine::Size(width, height));
    const float left = (visible.width - width) / 2;
    // The place is worked out before the notice joins the scene, so its own label isn't among the
    // controls to avoid.
    notice->setPosition(left, noticeBottom(engine::Rect(left, 14, width, height)));
    notice->addChild(engine::ColorLayer::create(engine::Color(24, 24, 28, 220), width, height), 0);

    engine::Label* label = makeLabel(text, 0.6f);
    label->setPosition(width / 2, height / 2);
    notice->addChild(label, 1);

    // Steps run one after another: the full showing time, a fade of 0.4 seconds, then the node
    // takes itself off the screen.
    notice->runAction(engine::act::sequence({
        engine::act::delay(kNoticeSeconds),
        engine::act::fadeTo(0.4f, 0),
        engine::act::call([notice]() { notice->removeFromParent(); }),
    }));
    overlayParts::showOnRunningScene(notice, kNoticeName);
}

void showLeaderboards(const std::map<std::string, long>& scores) {
    const engine::Size visible = engine::runtime().getVisibleSize();
    engine::Node* overlay = overlayParts::closingLayer();

    engine::Sprite* panel = engine::Sprite::createWithFrameName(assets::frames::kPopupBackground);
    panel->setPosition(visible.width / 2, visible.height / 2);
    overlay->addChild(panel, 1);
    const engine::Size box = panel->getContentSize();

    engine::Label* title = makeLabel("Leaderboards", 0.8f);
    title->setPosition(box.width / 2, box.height * 0.82f);
    panel->addChild(title);

    for (int level = 0; level < difficultyNames::kLevels; ++level) {
        // Rows go down by 0.12 of the panel's height, from 0.64 for the first level to 0.16 for
        // the fifth.
        const float y = box.height * (0.64f - 0.12f * level);
        engine::Label* name = makeLabel(difficultyNames::kNames[level], 0.65f);
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(box.width * 0.14f, y);
        panel->addChild(name);

        // The ids and the level names share one index, so both lists must keep the same order. A
        // level without an entry shows "-", while a stored 0 shows as "Score 0".
        auto found = scores.find(internetConfig::kLeaderboardIds[level]);
        const std::string text =
            std::string("Score ") + (found == scores.end() ? "-" : std::to_string(found->second));
        engine::Label* score = makeLabel(text, 0.65f);
        score->setAnchorPoint(engine::Vec2(1, 0.5f));
        score->setPosition(box.width * 0.86f, y);
        panel->addChild(score);

        // The row as the accessible layer reads it; a tap on it does nothing.
        engine::Widget* row = engine::Widget::create();
        // 0.72 is the distance between the name's left edge at 0.14 and the score's right edge at
        // 0.86. A height of 0.1 is less than the row step of 0.12, so neighbouring rows don't
        // overlap.
        row->setContentSize(engine::Size(box.width * 0.72f, box.height * 0.1f));
        row->setPosition(box.width / 2, y);
        row->accessible().name = std::string(difficultyNames::kNames[level]) + ": " + text;
        row->setTouchEnabled(true);
        panel->addChild(row);
    }
    overlayParts::addCloseControl(overlay, panel, true);
    overlayParts::showOnRunningScene(overlay, kLeaderboardsName);
}

}  // namespace bridgeOverlays
