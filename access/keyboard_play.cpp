#include "access/keyboard_play.h"

#include <algorithm>
#include <vector>

#include "access/board_access.h"
#include "engine/access.h"
#include "engine/counted.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/widgets.h"
#include "play/board_geometry.h"
#include "play/playing_scene.h"
#include "state/game_data.h"

namespace keyboardPlay {

namespace {

// The ring: a bright band with a dark band inside it, readable on every theme.
constexpr float kBand = 5;
const engine::Color kBright(255, 212, 0);
const engine::Color kDark(0, 0, 0);
constexpr int kRingZ = 10000;
const char* const kRingName = "keyboard focus";
constexpr int kFirstCursor = 12;  // e2
// Where the cursor starts on a new board: before the king of the side to move (e2 or e7).
constexpr int kTeam1FirstCursor = 12, kTeam2FirstCursor = 52;

// One of three states: onBoard with a null control is the board, onBoard false with a control is
// that control, and neither is no focus. The cursor is kept when the focus leaves the board, so
// Tab comes back to the same square.
struct Focus {
    bool onBoard = false;
    engine::Keep<engine::Widget> control;
    int cursor = kFirstCursor;
    engine::Keep<engine::Node> ring;
    // Where the ring was drawn; it is drawn anew only when that changes.
    bool drawn = false;
    engine::Rect box;
};

Focus& focus() {
    static Focus f;
    return f;
}

// One stop of Tab: a control, or the board (null).
std::vector<engine::Widget*> stops(bool& withBoard) {
    // The list is expected in reading order, top to bottom. The board's null entry is added only
    // when the board can be reached, so a popup over it takes the board out of the walk.
    std::vector<engine::Widget*> controls = engine::reachableControls();
    PlayingScene* screen = boardAccess::runningPlayScreen();
    withBoard = screen != nullptr && boardAccess::boardReachable(*screen);
    if (!withBoard) return controls;
    // The board comes where it stands in reading order: after the controls above it.
    float boardTop = boardGeometry::squareCentre(7, 0).y + boardGeometry::kSquareWidth / 2;
    // Heights grow upwards here: row 7 is the top row and half a square is added for its upper
    // edge. The board goes before the first control centred below that edge, or last when there is
    // none.
    auto below = std::find_if(controls.begin(), controls.end(), [boardTop](engine::Widget* w) {
        return engine::centreOf(w).y < boardTop;
    });
    controls.insert(below, nullptr);
    return controls;
}

engine::Rect squareBox(int index) {
    engine::Vec2 c = boardGeometry::squareCentre(index / 8, index % 8);
    float half = boardGeometry::kSquareWidth / 2;
    return engine::Rect(c.x - half, c.y - half, 2 * half, 2 * half);
}

void addBand(engine::Node* ring, engine::Color color, engine::Rect r) {
    engine::ColorLayer* band = engine::ColorLayer::create(color, r.size.width, r.size.height);
    band->setAnchorPoint(engine::Vec2(0, 0));
    band->setPosition(r.origin.x, r.origin.y);
    ring->addChild(band);
}

// Where the ring stands now, or false when nothing has the focus.
bool focusBox(engine::Rect& box) {
    Focus& f = focus();
    if (f.onBoard) {
        PlayingScene* screen = boardAccess::runningPlayScreen();
        if (screen == nullptr || !boardAccess::boardReachable(*screen)) return false;
        box = squareBox(f.cursor);
        return true;
    }
    // A control that is still held may have been hidden or covered since, so having the pointer is
    // not enough.
    if (!f.control || !engine::isReachable(f.control.get())) return false;
    box = engine::worldBoxOf(f.control.get());
    return true;
}

void drawRing() {
    Focus& f = focus();
    engine::Scene* scene = engine::runtime().getRunningScene();
    if (scene == nullptr) return;
    // The ring is a child of the scene, so a change of scene leaves it behind. A new one is then
    // made in the running scene, and drawn is cleared because the new node has no bands yet.
    if (!f.ring || f.ring->getParent() != scene) {
        engine::Node* ring = engine::Node::create();
        ring->setName(kRingName);
        scene->addChild(ring, kRingZ);
        // Follows what moves under it (a scrolling strip, a popup closing).
        ring->schedule([](float) { drawRing(); }, 0, "follow the focus");
        f.ring.reset(ring);
        f.drawn = false;
    }
    engine::Node* ring = f.ring.get();
    engine::Rect b;
    bool shown = focusBox(b);
    // Two hidden states are equal whatever their boxes hold. This test keeps the scheduled call
    // from rebuilding the bands while nothing moves.
    bool same = shown == f.drawn && (!shown || (b.origin == f.box.origin && b.size == f.box.size));
    if (same) return;
    ring->removeAllChildren();
    f.drawn = shown;
    f.box = b;
    if (!shown) return;
    float x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    // Each pass lays four strips just inside the box, the second pass one band further in. For a
    // box 100 wide the bright top strip starts at x and is 100 long; the dark one starts at x + 5
    // and is 90 long.
    for (int i = 0; i < 2; ++i) {
        engine::Color c = i == 0 ? kBright : kDark;
        float in = i * kBand;
        addBand(ring, c, engine::Rect(x + in, y + in, w - 2 * in, kBand));
        addBand(ring, c, engine::Rect(x + in, y + h - in - kBand, w - 2 * in, kBand));
        addBand(ring, c, engine::Rect(x + in, y + in, kBand, h - 2 * in));
        addBand(ring, c, engine::Rect(x + w - in - kBand, y + in, kBand, h - 2 * in));
    }
}

// Null means the board, as in the list from stops. A caller that wants no focus at all has to
// clear onBoard afterwards.
void focusStop(engine::Widget* control) {
    Focus& f = focus();
    f.onBoard = control == nullptr;
    f.control.reset(control);
}

// The focus went with its screen or under a popup, or never was.
bool focusLost() {
    engine::Rect unused;
    return !focusBox(unused);
}

// The board of a game, else the first control.
void takeFirstStop() {
    bool withBoard = false;
    std::vector<engine::Widget*> all = stops(withBoard);
    Focus& f = focus();
    // The ring belongs to the screen that last showed it: a board of another screen (a new or
    // resumed game) starts at the side to move.
    const bool sameScreen = f.ring && f.ring->getParent() == engine::runtime().getRunningScene();
    if (withBoard && !sameScreen)
        f.cursor = GameData::getInstance()->getTurn() ? kTeam2FirstCursor : kTeam1FirstCursor;
    if (withBoard || all.empty()) {
        focusStop(nullptr);
        focus().onBoard = withBoard;
    } else {
        focusStop(all.front());
    }
}

void walk(int step) {
    bool withBoard = false;
    std::vector<engine::Widget*> all = stops(withBoard);
    if (all.empty()) return;
    Focus& f = focus();
    // Null stands for the board here, but the control is also null when nothing has the focus. The
    // focusLost test below tells the two apart, so a first Tab lands on an end of the list and not
    // beside the board.
    engine::Widget* now = f.onBoard ? nullptr : f.control.get();
    auto at = std::find(all.begin(), all.end(), now);
    if (at == all.end() || focusLost()) {
        focusStop(step > 0 ? all.front() : all.back());
        return;
    }
    int n = static_cast<int>(all.size());
    int i = static_cast<int>(at - all.begin());
    // C++ keeps the sign in a remainder, hence the added n. With n = 5 and i = 0, a step of -1
    // gives (-1 + 5) % 5 = 4, the last stop.
    focusStop(all[((i + step) % n + n) % n]);
}

void moveCursor(int rows, int columns) {
    Focus& f = focus();
    // Row and column are clamped apart, so the cursor stops at an edge and does not wrap to the
    // next row. From 12 (row 1, column 4) one row up gives 20; from 15, Right stays at 15.
    int row = std::clamp(f.cursor / 8 + rows, 0, 7);
    int column = std::clamp(f.cursor % 8 + columns, 0, 7);
    f.cursor = row * 8 + column;
}

// Left or Right on a slider: the stop below or above its position.
bool stepSlider(engine::Slider* slider, int step) {
    const std::vector<int>& stops = slider->accessible().steps;
    // A slider without stops does not use the key, which then goes on to the screen.
    if (stops.empty()) return false;
    auto at = std::find(stops.begin(), stops.end(), slider->getPercent());
    int i = at == stops.end() ? 0 : static_cast<int>(at - stops.begin());
    i = std::clamp(i + step, 0, static_cast<int>(stops.size()) - 1);
    engine::slideTo(slider, stops[i]);
    return true;
}

bool act() {
    Focus& f = focus();
    if (f.onBoard) {
        PlayingScene* screen = boardAccess::runningPlayScreen();
        if (screen == nullptr || !boardAccess::boardReachable(*screen)) return false;
        screen->pressSquare(f.cursor);
        return true;
    }
    engine::Widget* control = f.control.get();
    if (control == nullptr || !engine::isReachable(control)) return false;
    if (control->accessible().role == engine::AccessibleRole::Slider) return false;
    engine::press(control);
    return true;
}

bool handle(const std::string& key, bool shift) {
    Focus& f = focus();
    if (key == "Tab") {
        walk(shift ? -1 : 1);
        return true;
    }
    if (key == "Escape") {
        PlayingScene* screen = boardAccess::runningPlayScreen();
        // Escape is used only while a piece is picked up and the board is uncovered. Otherwise it
        // passes on, so that the screen or popup can act on it.
        if (screen == nullptr || screen->getSelectedPiece() == nullptr ||
            !boardAccess::boardReachable(*screen))
            return false;
        screen->cancelSelection();
        return true;
    }
    bool arrow = key == "Left" || key == "Right" || key == "Up" || key == "Down";
    if (!arrow && key != "Return" && key != "Space") return false;
    // Under review Left and Right step through the game (the play screen's keys).
    PlayingScene* screen = boardAccess::runningPlayScreen();
    // This stands before the focus test, so that stepping through a game neither brings up the
    // ring nor loses its first key press.
    if ((key == "Left" || key == "Right") && screen != nullptr && screen->getReviewPly() >= 0)
        return false;
    if (focusLost()) {
        // The first key only shows where the focus is.
        takeFirstStop();
        return true;
    }
    if (key == "Return" || key == "Space") {
        // The tap may replace the screen or open a popup, so the focus is tested again after it. A
        // plain tap that leaves the focus reachable does not move it.
        bool used = act();
        // A press that changed the screen leaves the focus on the new one's first stop.
        if (used && focusLost()) takeFirstStop();
        return used;
    }
    // The board takes all four arrows, so Tab is the way off it. Elsewhere Left and Right go to a
    // slider first, while Up and Down walk on from it.
    if (f.onBoard) {
        moveCursor(key == "Up"     ? 1
                   : key == "Down" ? -1
                                   : 0,
                   key == "Right"  ? 1
                   : key == "Left" ? -1
                                   : 0);
        return true;
    }
    if (auto* slider = dynamic_cast<engine::Slider*>(f.control.get());
        slider && (key == "Left" || key == "Right"))
        return stepSlider(slider, key == "Right" ? 1 : -1);
    walk(key == "Down" || key == "Right" ? 1 : -1);
    return true;
}

}  // namespace

bool press(const std::string& key, bool shift) {
    bool used = handle(key, shift);
    drawRing();
    return used;
}

int cursorSquare() { return focus().cursor; }

std::string focusName() {
    Focus& f = focus();
    if (f.onBoard) return boardAccess::runningPlayScreen() ? "board" : "";
    if (!f.control || !engine::isReachable(f.control.get())) return "";
    return f.control->accessible().name;
}

void reset() {
    Focus& f = focus();
    // The ring has to leave the scene before the state is overwritten, since f.ring is the handle
    // used to reach it. The assignment also puts the cursor back on its first square.
    if (f.ring) f.ring->removeFromParent(true);
    f = Focus();
}

void install() {
    engine::runtime().setFirstKeyHandler([](const engine::KeyPress& key) {
        // Shift is masked out because Shift+Tab is a key of this module. Any other modifier bit
        // returns false, and the screens get the key.
        if ((key.modifiers & ~unsigned(engine::kShift)) != 0) return false;
        return press(key.name, (key.modifiers & engine::kShift) != 0);
    });
}

void remove() {
    engine::runtime().setFirstKeyHandler({});
    reset();
}

}  // namespace keyboardPlay
