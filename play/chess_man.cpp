/*
 * Creates piece sprites and keeps lists of them by reference count. pushBack retains a sprite,
 * erase and clear release it, so a sprite lives at least as long as a list holds it.
 */
#include "play/chess_man.h"

#include <algorithm>

ChessMan* ChessMan::createChessManWithSpriteFrameName(const std::string& frameName) {
    ChessMan* man = engine::createNode<ChessMan>();
    man->initWithFrameName(frameName);
    man->setValue(0);
    return man;
}

ChessMan* ChessMan::create() { return engine::createNode<ChessMan>(); }

std::string ChessMan::describe() const {
    return Sprite::describe() + " index=" + std::to_string(index_) +
           " turn=" + (turn_ ? "1" : "0") + " value=" + std::to_string(value_);
}

void ChessManList::pushBack(ChessMan* man) {
    man->retain();
    members_.push_back(man);
}

bool ChessManList::erase(ChessMan* man) {
    auto found = std::find(members_.begin(), members_.end(), man);
    if (found == members_.end()) return false;
    members_.erase(found);
    // Comes after the removal, as it may destroy the sprite.
    man->release();
    return true;
}

bool ChessManList::contains(const ChessMan* man) const {
    return std::find(members_.begin(), members_.end(), man) != members_.end();
}

void ChessManList::clear() {
    // The list is emptied before the releases, so code run by a sprite's destruction does not see
    // it half cleared.
    std::vector<ChessMan*> doomed;
    doomed.swap(members_);
    for (ChessMan* man : doomed) man->release();
}
