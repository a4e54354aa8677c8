// What the page's accessible layer reads and asks of the running game: the screen's name, its
// named controls with their places, the board's squares in words, and what was said; presses,
// slides, taps on squares and lines of the move box come back the same way.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "access/announcements.h"
#include "access/board_access.h"
#include "access/move_box.h"
#include "access/spoken.h"
#include "engine/access.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/web/browser_host.h"
#include "engine/widgets.h"
#include "menus/continue_popup.h"
#include "menus/main_scene.h"
#include "menus/settings_popup.h"
#include "menus/setup_scene.h"
#include "play/board_geometry.h"
#include "play/playing_scene.h"
#include "state/game_data.h"
#include "state/game_modes.h"

namespace {

std::string& reply() {
    static std::string text;
    return text;
}

// A JSON string of our own ASCII texts.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.1f", static_cast<double>(v));
    return buf;
}

template <class T>
bool holds(engine::Node* node) {
    if (dynamic_cast<T*>(node) != nullptr && node->isVisible()) return true;
    for (engine::Node* c : node->getChildren())
        if (holds<T>(c)) return true;
    return false;
}

std::string screenName() {
    engine::Scene* scene = engine::runtime().getRunningScene();
    if (scene == nullptr) return "Loading";
    if (holds<SettingsPopup>(scene)) return "Settings";
    if (holds<ContinuePopup>(scene)) return "Continue your previous game?";
    if (PlayingScene* play = boardAccess::runningPlayScreen()) {
        std::string mode = GameData::getInstance()->getGameMode() == gameModes::kAgainstComputer
                               ? "Against the computer"
                               : "Two players";
        return play->getGameRunning() ? mode : mode + ", game over";
    }
    if (holds<SetupScene>(scene)) return "Game setup";
    if (holds<MainScene>(scene)) return "Main menu";
    return "Loading";
}

const char* roleOf(const engine::Widget& w) {
    switch (w.accessible().role) {
        case engine::AccessibleRole::Switch:
            return "switch";
        case engine::AccessibleRole::Slider:
            return "slider";
        default:
            return "button";
    }
}

std::string control(const engine::Widget& w) {
    const engine::AccessibleInfo& a = w.accessible();
    engine::Rect box = engine::worldBoxOf(&w);
    std::string out = "{\"name\":" + quoted(a.name) + ",\"role\":\"" + roleOf(w) + "\"";
    out += ",\"checked\":" + std::string(a.checked ? "true" : "false");
    out += ",\"value\":" + quoted(a.value);
    if (auto* slider = dynamic_cast<const engine::Slider*>(&w)) {
        out += ",\"percent\":" + std::to_string(slider->getPercent()) + ",\"steps\":[";
        for (std::size_t i = 0; i < a.steps.size(); ++i)
            out += (i ? "," : "") + std::to_string(a.steps[i]);
        out += "]";
    }
    out += ",\"box\":[" + number(box.origin.x) + "," + number(box.origin.y) + "," +
           number(box.size.width) + "," + number(box.size.height) + "]}";
    return out;
}

std::string board(const PlayingScene& screen) {
    GameData* game = GameData::getInstance();
    const Board* b = game->getChessBroad();
    // Under review the squares tell the position shown.
    int ply = screen.getReviewPly();
    bool reviewing = ply >= 0 && ply < static_cast<int>(screen.getReviewBoards().size());
    if (reviewing) b = &screen.getReviewBoards()[ply];
    std::string out = "{\"reachable\":";
    out += boardAccess::boardReachable(screen) ? "true" : "false";
    out += ",\"review\":" + std::string(reviewing ? "true" : "false");
    std::string state = !screen.getGameRunning()
                            ? "game over"
                            : spoken::sideName(game->getTurn(), game->getHumanColor()) + " to move";
    if (screen.getPromotionPicker() != nullptr) state += ", choose the promotion piece";
    if (reviewing) state += ", reviewing: Left and Right step, Home and End go to the ends";
    out += ",\"state\":" + quoted(state);
    ChessMan* selected = screen.getSelectedPiece();
    out += ",\"selected\":" + std::to_string(selected ? selected->getIndex() : -1);
    engine::Vec2 a1 = boardGeometry::squareCentre(0, 0);
    engine::Vec2 b2 = boardGeometry::squareCentre(1, 1);
    out += ",\"a1\":[" + number(a1.x) + "," + number(a1.y) + "],\"square\":[" +
           number(b2.x - a1.x) + "," + number(b2.y - a1.y) + "],\"squares\":[";
    for (int i = 0; i < 64; ++i) {
        std::string label = spoken::squareLabel(b, i, game->getHumanColor());
        // While the promotion picker is open its squares offer the pieces.
        for (ChessMan* choice : screen.getPromotionChoices())
            if (choice->getIndex() == i)
                label =
                    spoken::squareName(i) + ", promote to " + spoken::kindName(choice->getValue());
        out += (i ? "," : "") + quoted(label);
    }
    return out + "]}";
}

// A key on the page's layer is an input like a touch: the frame loop, asleep while nothing
// moves, runs again.
void wakeHost() {
    if (engine::browserHost() != nullptr) engine::browserHost()->wake();
}

bool controlAt(int index, const char* name, engine::Widget*& out) {
    std::vector<engine::Widget*> controls = engine::reachableControls();
    if (index < 0 || index >= static_cast<int>(controls.size())) return false;
    if (name == nullptr || controls[index]->accessible().name != name) return false;
    out = controls[index];
    return true;
}

}  // namespace

extern "C" {

// {"screen", "size":[w,h], "controls":[...], "board": {...} or null, "said":[...]}: the
// announcements are handed over once.
EMSCRIPTEN_KEEPALIVE const char* passant_access_snapshot() {
    std::string& out = reply();
    engine::Size size = engine::runtime().getVisibleSize();
    out = "{\"screen\":" + quoted(screenName()) + ",\"size\":[" + number(size.width) + "," +
          number(size.height) + "],\"controls\":[";
    bool first = true;
    for (engine::Widget* w : engine::reachableControls()) {
        out += (first ? "" : ",") + control(*w);
        first = false;
    }
    out += "],\"board\":";
    PlayingScene* screen = boardAccess::runningPlayScreen();
    out += screen ? board(*screen) : "null";
    out += ",\"said\":[";
    first = true;
    for (const std::string& text : announcements::take()) {
        out += (first ? "" : ",") + quoted(text);
        first = false;
    }
    out += "]}";
    return out.c_str();
}

// Presses the index-th control of the last snapshot if it still bears that name.
EMSCRIPTEN_KEEPALIVE int passant_access_press(int index, const char* name) {
    engine::Widget* w = nullptr;
    if (!controlAt(index, name, w)) return 0;
    wakeHost();
    engine::press(w);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int passant_access_slide(int index, const char* name, int percent) {
    engine::Widget* w = nullptr;
    if (!controlAt(index, name, w)) return 0;
    auto* slider = dynamic_cast<engine::Slider*>(w);
    if (slider == nullptr) return 0;
    wakeHost();
    engine::slideTo(slider, percent);
    return 1;
}

// Enter or Space on a square: as a tap on it.
EMSCRIPTEN_KEEPALIVE void passant_access_square(int index) {
    PlayingScene* screen = boardAccess::runningPlayScreen();
    if (screen == nullptr || index < 0 || index >= 64) return;
    wakeHost();
    if (!boardAccess::boardReachable(*screen)) {
        announcements::say("Close the popup first");
        return;
    }
    screen->pressSquare(index);
}

// Escape on the board: the selection ends. 0 when nothing was selected (the key goes on to the
// game, whose Escape opens the menu).
EMSCRIPTEN_KEEPALIVE int passant_access_cancel() {
    PlayingScene* screen = boardAccess::runningPlayScreen();
    if (screen == nullptr || screen->getSelectedPiece() == nullptr) return 0;
    wakeHost();
    screen->cancelSelection();
    return 1;
}

// One line of the move box; the reply (also said).
EMSCRIPTEN_KEEPALIVE const char* passant_access_command(const char* line) {
    wakeHost();
    reply() = moveBox::run(line ? line : "");
    return reply().c_str();
}
}
