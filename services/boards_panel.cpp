// The leaderboard service's boards over the running screen: a column per level of the best
// entries (rank, name, score, games played) and the player's standing, the player's name, and
// at the foot when the boards were fetched or why they are old. Each level is one control for the
// accessible layer, which reads it whole.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "services/bridge_overlays.h"
#include "services/overlay_parts.h"
#include "state/difficulty_names.h"

namespace bridgeOverlays {

namespace {

constexpr float kMargin = 24;
constexpr float kTextScale = 0.46f;
constexpr float kHeadScale = 0.58f;
// The limit counts the three dots as well.
constexpr std::size_t kLongestName = 20;

const engine::Color kPanelColour(24, 28, 36, 255);
const engine::Color kLevelColour(44, 52, 66, 255);
const engine::Color kHeadColour(246, 206, 120);
const engine::Color kDimColour(170, 178, 190);

std::string shortened(const std::string& name) {
    // A name of 24 characters keeps its first 17 and gains three dots, 20 in all; one of exactly
    // 20 stays whole.
    return name.size() <= kLongestName ? name : name.substr(0, kLongestName - 3) + "...";
}

// anchorX says which part of the text stands at x: 0 its left end, 0.5 its middle, 1 its right
// end; y is the middle of the line. Labels go in at order 2, above the colour layers that the
// blocks put at 0.
engine::Label* placed(engine::Node* parent, const std::string& text, float scale, float x, float y,
                      float anchorX, engine::Color colour = engine::Color(255, 255, 255)) {
    engine::Label* made = overlayParts::label(text, scale);
    made->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
    made->setPosition(x, y);
    made->setColor(colour);
    parent->addChild(made, 2);
    return made;
}

// Three cases, in this order: no ranked game, games but no rank yet (a rank of 0 or less), and a
// real rank. The rank and score are read in the last case alone.
std::string standing(const LevelBoard& board) {
    if (!board.youPlayed) return "You: no ranked game yet";
    const BoardEntry& you = board.you;
    if (you.rank <= 0) {
        // The larger number goes after "of" so that the line can't read "12 of 10": 3 games with a
        // minimum of 10 give "3 of 10", 12 games give "12 of 12".
        return "You: not ranked, " + std::to_string(you.played) + " of " +
               std::to_string(std::max(board.minimumGames, you.played)) + " games";
    }
    return "You: rank " + std::to_string(you.rank) + ", score " + std::to_string(you.score);
}

// Spoken form of one row; it takes the full name, which the drawn row may cut.
std::string entryWords(const BoardEntry& e) {
    return std::to_string(e.rank) + ". " + e.name + ", score " + std::to_string(e.score) +
           ", played " + std::to_string(e.played);
}

// One level's block: its name and the player's standing, the column heads, the best entries.
engine::Node* levelBlock(const LevelBoard& board, float width, float height) {
    engine::Widget* block = engine::Widget::create();
    // Anchored at its lower left corner, so the caller's position is that corner and the children
    // count from it.
    block->setAnchorPoint(engine::Vec2(0, 0));
    block->setContentSize(engine::Size(width, height));
    block->addChild(engine::ColorLayer::create(kLevelColour, width, height), 0);

    // 5.3 lines share the height. The heading's middle is 0.7 of a line below the top, the column
    // heads at 1.7, and the entries at 2.7, 3.7 and 4.7, so three entries fit with 0.6 of a line
    // left under the last.
    const float line = height / 5.3f;
    // nameX is a left edge, while scoreX and playedX are right edges (drawn with anchor 1), so
    // that numbers of different lengths line up at their last digit.
    const float nameX = 88, scoreX = width - 150, playedX = width - 16;
    float y = height - line * 0.7f;
    // Levels count from 1 and the names from 0. The index isn't checked here: showServiceBoards
    // skips boards whose level is out of range.
    const std::string level = difficultyNames::kNames[board.level - 1];
    placed(block, level, kHeadScale, 16, y, 0, kHeadColour);
    const std::string you = standing(board);
    placed(block, you, kTextScale, width - 16, y, 1);

    // The spoken text grows alongside the drawn labels, so a change to what a row shows needs the
    // same change here.
    std::string words = level + ". " + you + ".";
    y -= line;
    if (board.top.empty()) {
        placed(block, "No one is ranked yet", kTextScale, 16, y, 0, kDimColour);
        words += " No one is ranked yet.";
    } else {
        placed(block, "Rank", kTextScale * 0.8f, 16, y, 0, kDimColour);
        placed(block, "Name", kTextScale * 0.8f, nameX, y, 0, kDimColour);
        placed(block, "Score", kTextScale * 0.8f, scoreX, y, 1, kDimColour);
        placed(block, "Played", kTextScale * 0.8f, playedX, y, 1, kDimColour);
    }
    for (const BoardEntry& e : board.top) {
        y -= line;
        placed(block, std::to_string(e.rank), kTextScale, 16, y, 0);
        placed(block, shortened(e.name), kTextScale, nameX, y, 0);
        placed(block, std::to_string(e.score), kTextScale, scoreX, y, 1);
        placed(block, std::to_string(e.played), kTextScale, playedX, y, 1);
        words += " " + entryWords(e) + ".";
    }
    // Set after the loop, once the text holds every entry.
    block->accessible().name = words;
    // Reached by a tap (the accessible layer offers what a tap reaches); it does nothing.
    block->setTouchEnabled(true);
    return block;
}

// At the panel's top right, across from the close control.
engine::Node* changeNameControl(std::function<void()> changeName, float width, float height) {
    const float w = 190, h = 64;
    engine::Widget* control = engine::Widget::create();
    control->setAnchorPoint(engine::Vec2(0, 0));
    control->setContentSize(engine::Size(w, h));
    // Leaves 16 to the panel's right edge and 22 to its top.
    control->setPosition(width - w - 16, height - h - 22);
    control->addChild(engine::ColorLayer::create(kLevelColour, w, h), 0);
    placed(control, "Change name", kTextScale, w / 2, h / 2, 0.5f, kHeadColour);
    control->accessible().name = "Change name";
    control->setTouchEnabled(true);
    // The listener keeps its own copy of changeName, since the parameter is gone when the tap
    // comes. Acting on Ended alone gives one call for a finished tap, not one for each stage of
    // the touch.
    control->addTouchEventListener([changeName](engine::Node*, engine::WidgetEvent event) {
        if (event == engine::WidgetEvent::Ended) changeName();
    });
    return control;
}

}  // namespace

// Builds the whole panel anew from the boards given; nothing of an earlier panel is reused, so a
// new status or name means another call.
void showServiceBoards(const LeaderboardBoards& boards, const std::string& status,
                       std::function<void()> changeName) {
    const engine::Size visible = engine::runtime().getVisibleSize();
    engine::Node* overlay = overlayParts::closingLayer();

    const float width = visible.width - 2 * kMargin;
    const float height = visible.height - 2 * kMargin;
    engine::Node* panel = engine::ColorLayer::create(kPanelColour, width, height);
    panel->setPosition(kMargin, kMargin);
    overlay->addChild(panel, 1);

    // Top: the title and the player's name; foot: the time of the boards or why they are old.
    const float head = 150, foot = 90;
    placed(panel, "Leaderboards", 0.8f, width / 2, height - 52, 0.5f);
    const std::string player =
        boards.playerName.empty() ? "Not signed in" : "Playing as " + boards.playerName;
    placed(panel, player, kTextScale, width / 2, height - 112, 0.5f, kDimColour);

    const float gap = 12;
    const float blockWidth = width - 32;
    const float room = height - head - foot;
    // Each level gets an equal share of the room less one gap, but at most 230. With five levels
    // and a panel 1232 high, the room is 1232 - 150 - 90 = 992, a share is 198.4 and a block 186.4
    // high.
    const float blockHeight = std::min(230.0f, room / difficultyNames::kLevels - gap);
    float top = height - head;
    for (const LevelBoard& board : boards.levels) {
        // Skipped before `top` moves, so a level out of range leaves no hole in the column.
        if (board.level < 1 || board.level > difficultyNames::kLevels) continue;
        engine::Node* block = levelBlock(board, blockWidth, blockHeight);
        block->setPosition(16, top - blockHeight);
        panel->addChild(block, 2);
        // `top` is the upper edge of the next block, measured from the panel's bottom.
        top -= blockHeight + gap;
    }

    std::string when;
    // A time of 0 or less counts as no fetch, and the footer then has no "Updated" line.
    if (boards.fetchedAt > 0) when = "Updated " + boardsTime(boards.fetchedAt);
    engine::Widget* footer = engine::Widget::create();
    footer->setAnchorPoint(engine::Vec2(0, 0));
    footer->setContentSize(engine::Size(width, foot));
    panel->addChild(footer, 2);
    if (!status.empty())
        placed(footer, status, kTextScale, width / 2, foot * 0.66f, 0.5f, kHeadColour);
    if (!when.empty()) placed(footer, when, kTextScale, width / 2, foot * 0.3f, 0.5f, kDimColour);
    // Both texts are joined by a space, one alone stands as it is, and with neither the name is
    // empty.
    footer->accessible().name = status.empty() ? when : when.empty() ? status : status + " " + when;
    // As with the level blocks, this makes the footer reachable for the accessible layer; no
    // listener is attached.
    footer->setTouchEnabled(true);

    // An empty function means no control at all. Order 5 keeps the control above the blocks and
    // labels at 2.
    if (changeName) panel->addChild(changeNameControl(std::move(changeName), width, height), 5);
    overlayParts::addCloseControl(overlay, panel);
    overlayParts::showOnRunningScene(overlay, kLeaderboardsName);
}

// showLeaderboards uses the same node name, so the panel of scores kept on this device is found
// here too.
engine::Node* openBoards() {
    engine::Scene* scene = engine::runtime().getRunningScene();
    return scene == nullptr ? nullptr : scene->getChildByName(kLeaderboardsName);
}

}  // namespace bridgeOverlays
