// What the page's tests read of the running game: the board, the turn and the mode, the visible
// nodes with their centres on the design canvas, and where a square lies; and a count added to
// the store apart from its write, so that two pages can count before either writes.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/node.h"
#include "engine/persistent_store.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tree_dump.h"
#include "play/board_geometry.h"
#include "rules/board.h"
#include "rules/movegen.h"
#include "state/game_data.h"

namespace {

std::string& reply() {
    static std::string text;
    return text;
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.1f", static_cast<double>(v));
    return buf;
}

void listVisible(const engine::Node* node, std::string& out) {
    if (!node->isVisible()) return;
    engine::Size s = node->getContentSize();
    engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    out += number(centre.x) + " " + number(centre.y) + " " + engine::describeNode(node) + "\n";
    for (const engine::Node* c : node->getChildren()) listVisible(c, out);
}

}  // namespace

extern "C" {

// "board=<64 piece codes, row 0 first>;turn=<0|1>;mode=<game mode>;reducedMotion=<0|1>;
// highContrast=<0|1>"; board is empty before a game.
EMSCRIPTEN_KEEPALIVE const char* passant_debug_state() {
    GameData* data = GameData::getInstance();
    std::string& out = reply();
    out = "board=";
    if (const Board* board = data->getChessBroad()) {
        for (int i = 0; i < 64; ++i) {
            if (i) out += ",";
            out += std::to_string(static_cast<int>(getPieceAt(board, i)));
        }
    }
    out += ";turn=" + std::to_string(data->getTurn() ? 1 : 0);
    out += ";mode=" + std::to_string(data->getGameMode());
    // What the engine reads of the page's media queries.
    out += ";reducedMotion=" + std::to_string(engine::prefersReducedMotion() ? 1 : 0);
    out += ";highContrast=" + std::to_string(engine::prefersHighContrast() ? 1 : 0);
    return out.c_str();
}

// One line per visible node: "<x> <y> <tree dump line>", x and y its centre in design units.
EMSCRIPTEN_KEEPALIVE const char* passant_debug_nodes() {
    std::string& out = reply();
    out.clear();
    if (engine::Scene* scene = engine::runtime().getRunningScene()) listVisible(scene, out);
    return out.c_str();
}

// "<from row> <from column> <to row> <to column>" of each legal move of the side to move, one a
// line (a castling as the king's step); empty before a game.
EMSCRIPTEN_KEEPALIVE const char* passant_debug_moves() {
    GameData* data = GameData::getInstance();
    std::string& out = reply();
    out.clear();
    const Board* board = data->getChessBroad();
    if (!board) return out.c_str();
    for (int square = 0; square < 64; ++square) {
        MoveSet* moves =
            getSimpleLegaMoves(board, teamSelector(data->getTurn()), data->getPrevMove(), square);
        for (int i = 0; moves && i < moves->count; ++i) {
            const Move* m = getMove(moves, i);
            if (m->toRow < 0 || m->toRow > 7 || m->toCol < 0 || m->toCol > 7) continue;
            out += std::to_string(square / 8) + " " + std::to_string(square % 8) + " " +
                   std::to_string(m->toRow) + " " + std::to_string(m->toCol) + "\n";
        }
        if (moves) destroyMoveSet(moves);
    }
    return out.c_str();
}

// "<x> <y>": the centre of a square in design units.
EMSCRIPTEN_KEEPALIVE const char* passant_debug_square(int row, int column) {
    engine::Vec2 p = boardGeometry::squareCentre(row, column);
    reply() = number(p.x) + " " + number(p.y);
    return reply().c_str();
}

// "<left> <top> <scale> <height>": where the design canvas lies on the page's canvas, in its
// pixels, and how many pixels a unit is.
EMSCRIPTEN_KEEPALIVE const char* passant_debug_view_fit() {
    const engine::ViewFit& fit = engine::runtime().getView().getFit();
    reply() = number(fit.left) + " " + number(fit.top) + " " + std::to_string(fit.scale) + " " +
              number(fit.height);
    return reply().c_str();
}

// "<width> <height>": the design canvas.
EMSCRIPTEN_KEEPALIVE const char* passant_debug_visible_size() {
    engine::Size s = engine::runtime().getVisibleSize();
    reply() = number(s.width) + " " + number(s.height);
    return reply().c_str();
}

// Adds to a stored count as the statistics do, without writing the store yet.
EMSCRIPTEN_KEEPALIVE void passant_debug_count(const char* key, int delta) {
    engine::PersistentStore::shared().addInt(key, delta);
}

EMSCRIPTEN_KEEPALIVE void passant_debug_flush() { engine::PersistentStore::shared().flush(); }
}
