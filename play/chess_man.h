// The piece sprite of the play screen: a piece on the board, a highlight square (choice block,
// move block) that marks a square, or a small piece picture in the captured rows and the history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprite.h"

class ChessMan : public engine::Sprite {
  public:
    // A ChessMan with the named atlas frame and value 0; autoreleased.
    static ChessMan* createChessManWithSpriteFrameName(const std::string& frameName);
    // A ChessMan with no picture (a target square for the move animation).
    static ChessMan* create();

    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    virtual bool getTurn() const { return turn_; }
    virtual void setTurn(bool turn) { turn_ = turn; }
    virtual int8_t getValue() const { return value_; }
    virtual void setValue(int8_t value) { value_ = value; }

    std::string describe() const override;

  private:
    int32_t index_ = 0;
    bool turn_ = false;
    int8_t value_ = 0;
};

// A list of ChessMan that holds a counted reference to each member.
class ChessManList {
  public:
    ChessManList() = default;
    ChessManList(const ChessManList&) = delete;
    ChessManList& operator=(const ChessManList&) = delete;
    ~ChessManList() { clear(); }

    void pushBack(ChessMan* man);
    // Removes the first occurrence and gives up its reference; false when absent.
    bool erase(ChessMan* man);
    bool contains(const ChessMan* man) const;
    void clear();

    bool empty() const { return members_.empty(); }
    std::size_t size() const { return members_.size(); }
    ChessMan* at(std::size_t i) const { return members_[i]; }
    // A copy of the members, for loops that change the list.
    std::vector<ChessMan*> members() const { return members_; }
    std::vector<ChessMan*>::const_iterator begin() const { return members_.begin(); }
    std::vector<ChessMan*>::const_iterator end() const { return members_.end(); }

  private:
    std::vector<ChessMan*> members_;
};
