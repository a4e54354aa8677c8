/*
 * Feeds random input to the headless host, one action for each call of playOne(), and returns a
 * short text saying what was done. The choice of action depends on a roll and on whether a play
 * screen is running. Targets are looked up in the running scene's node tree anew for each action,
 * so no node pointer has to outlive a change of screen. An action that finds no target falls back
 * to tapAnywhere().
 */
#include "monkey_player.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/headless_host.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "play/chess_man.h"
#include "play/playing_scene.h"
#include "state/game_data.h"

namespace {

// An invisible node hides its whole subtree, so the walk stops there. A visible widget with touch
// switched off is left out, but its children are still visited.
void collectTouchable(engine::Node* node, std::vector<engine::Widget*>& found) {
    if (!node->isVisible()) return;
    auto* widget = dynamic_cast<engine::Widget*>(node);
    if (widget != nullptr && widget->isTouchEnabled()) found.push_back(widget);
    for (engine::Node* child : node->getChildren()) collectTouchable(child, found);
}

PlayingScene* findPlayScreen(engine::Node* node) {
    if (auto* screen = dynamic_cast<PlayingScene*>(node)) return screen;
    for (engine::Node* child : node->getChildren()) {
        if (PlayingScene* screen = findPlayScreen(child)) return screen;
    }
    return nullptr;
}

engine::Vec2 centreOnScreen(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

std::string at(const char* what, engine::Vec2 p) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.1f %.1f", what, p.x, p.y);
    return text;
}

}  // namespace

// Null covers both no running scene and a scene without a play screen, so callers need just one
// test.
PlayingScene* runningPlayScreen(engine::HeadlessHost& host) {
    engine::Scene* scene = host.getRunningScene();
    return scene == nullptr ? nullptr : findPlayScreen(scene);
}

float MonkeyPlayer::between(float low, float high) {
    // Each call advances random_, so an added or removed draw changes the numbers drawn after it.
    return std::uniform_real_distribution<float>(low, high)(random_);
}

// On a play screen mostly moves, so that games grow long; elsewhere mostly buttons.
std::string MonkeyPlayer::playOne() {
    // The limits below are cumulative. On a play screen they give 60 percent moves, 12 widget
    // taps, 6 random taps, 6 drags, 14 waits and 2 trips to the background; elsewhere 70, 10, 8,
    // 10 and 2, without piece moves.
    int roll = below(100);
    if (runningPlayScreen(host_) != nullptr) {
        if (roll < 60) return playPieceMove();
        if (roll < 72) return tapWidget();
        if (roll < 78) return tapAnywhere();
        if (roll < 84) return drag();
        if (roll < 98) return wait();
        return leaveAndReturn();
    }
    if (roll < 70) return tapWidget();
    if (roll < 80) return tapAnywhere();
    if (roll < 88) return drag();
    if (roll < 98) return wait();
    return leaveAndReturn();
}

std::string MonkeyPlayer::tapWidget() {
    std::vector<engine::Widget*> widgets;
    if (host_.getRunningScene() != nullptr) collectTouchable(host_.getRunningScene(), widgets);
    // The menu button ends a game: only now and then.
    PlayingScene* screen = runningPlayScreen(host_);
    // The button is removed from the candidates in nine cases out of ten.
    if (screen != nullptr && below(10) != 0) {
        widgets.erase(std::remove(widgets.begin(), widgets.end(), screen->getMenuButton()),
                      widgets.end());
    }
    if (widgets.empty()) return tapAnywhere();
    engine::Vec2 p = centreOnScreen(widgets[below(static_cast<int>(widgets.size()))]);
    host_.tap(p.x, p.y);
    return at("tap widget at", p);
}

// A piece of the side to move and then one of its move blocks, as a player would; or a
// random square when there is no play screen or the piece has nowhere to go.
std::string MonkeyPlayer::playPieceMove() {
    PlayingScene* screen = runningPlayScreen(host_);
    if (screen == nullptr) return tapAnywhere();
    // One time in four, and whenever the player may not act, a random square is tapped, so input
    // also arrives during pauses and slides.
    if (below(4) == 0 || !screen->getPlayerMayAct()) {
        engine::Vec2 p = screen->getPositionByIndex(below(64));
        host_.tap(p.x, p.y);
        return at("tap square at", p);
    }
    // Mostly the side to move, sometimes the other.
    bool team2 = GameData::getInstance()->getTurn() != (below(5) == 0);
    // team2 equals getTurn() unless below(5) gives 0, which flips it: with Team 2 to move, that
    // case picks a piece of Team 1.
    const ChessManList& team = team2 ? screen->getTeam2Pieces() : screen->getTeam1Pieces();
    if (team.empty()) return tapAnywhere();
    ChessMan* piece = team.at(static_cast<std::size_t>(below(static_cast<int>(team.size()))));
    engine::Vec2 from = screen->getPositionByIndex(piece->getIndex());
    host_.tap(from.x, from.y);
    // Read after the tap, since the tap on the piece is what can change the blocks. With none to
    // choose from, the action ends after one tap.
    const ChessManList& blocks = screen->getMoveBlocks();
    if (blocks.empty()) return at("tap piece at", from);
    ChessMan* block = blocks.at(static_cast<std::size_t>(below(static_cast<int>(blocks.size()))));
    engine::Vec2 to = centreOnScreen(block);
    host_.tap(to.x, to.y);
    return at("move piece from", from) + at(" to", to);
}

std::string MonkeyPlayer::tapAnywhere() {
    engine::Size size = host_.getVisibleSize();
    engine::Vec2 p(between(0, size.width), between(0, size.height));
    host_.tap(p.x, p.y);
    return at("tap at", p);
}

std::string MonkeyPlayer::drag() {
    engine::Size size = host_.getVisibleSize();
    engine::Vec2 p(between(0, size.width), between(0, size.height));
    engine::Vec2 start = p;
    host_.down(p.x, p.y);
    // One to eight steps, each up to 120 units along either axis. The point is not held inside the
    // visible area, so a drag may leave the screen.
    int steps = 1 + below(8);
    for (int i = 0; i < steps; ++i) {
        p.x += between(-120, 120);
        p.y += between(-120, 120);
        host_.move(p.x, p.y);
        host_.advanceFrames(1 + below(3));
    }
    // One drag in eight is cancelled and the rest are lifted; either way the touch ends here and
    // none stays down for the next action.
    if (below(8) == 0) {
        host_.cancel(p.x, p.y);
    } else {
        host_.up(p.x, p.y);
    }
    return at("drag from", start) + at(" to", p);
}

std::string MonkeyPlayer::wait() {
    // 1.2 is listed twice and so is drawn two times in nine, the other lengths once in nine.
    static const double kSeconds[] = {0.02, 0.1, 0.3, 0.6, 1.2, 1.2, 3, 10, 65};
    double seconds = kSeconds[below(sizeof kSeconds / sizeof kSeconds[0])];
    host_.advance(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "wait %.2f", seconds);
    return text;
}

std::string MonkeyPlayer::leaveAndReturn() {
    host_.background();
    // Touches and time while the game is in the background change nothing.
    if (below(2) == 0) {
        host_.advance(between(0.1f, 5));
        tapAnywhere();
    }
    // Runs on both paths, so that the next action meets the game in the foreground.
    host_.foreground();
    return "background, foreground";
}
