// The pager under the board: captured pieces of both teams and the move history.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "assets/resources.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "play/board_geometry.h"
#include "play/history_entry.h"
#include "play/playing_scene.h"
#include "rules/castling.h"
#include "state/game_data.h"
#include "state/game_history.h"
#include "state/move_undo.h"

namespace {

// Builds a sideways-scrolling pager with one page for captured pieces and one for the move
// history, and keeps both up to date as moves arrive. The history is held as data in historyMoves_
// and historyPositions_, while the list holds bare line widgets that get their label and entries
// when they scroll near the view and lose them when they scroll away. drawBottom has to run before
// moves are added, because it creates the list and seeds the starting position. Live moves come in
// through addHistory after the game model has recorded them, and a continued game replays its
// records through the same method.
constexpr float kPageWidth = 650;
constexpr float kPageListX = 59;
// The pictures of the pages, stretched to the pager's height.
constexpr float kPagePictureHeight = assets::kPageHeight;
// The history picture's stripe on every other line, from the top: faint white inside its rim.
const engine::Color kHistoryStripe(255, 255, 255, 11);
constexpr float kHistoryStripeInset = 2.5f;
constexpr float kRowHeight = 75;
// Used both for laying out the history lines and for counting and placing the stripes, so the two
// stay aligned when this changes.
constexpr float kLineHeight = 37.5f;
// Where a line's Team 2 half begins: taps left of it are on the Team 1 entry.
constexpr float kTeam2EntryStart = 362;
constexpr float kCapturedScale = 0.7f;
constexpr float kIconScale = 0.4f;
// A promoted pawn's new piece, smaller, between the pawn and the move text.
constexpr float kPromotedIconOffset = 37;
constexpr float kPromotedIconScale = 0.35f;
constexpr float kPageScrollSeconds = 0.5f;
constexpr float kHistoryScrollSeconds = 1.0f;
const char* const kFont = assets::kFont;

// Clipping matters here: the pages and lines are larger in sum than the list's own box and would
// otherwise be drawn over the rest of the scene.
engine::ListView* makeListView(engine::ScrollDirection direction, float width, float height) {
    engine::ListView* list = engine::ListView::create();
    list->setDirection(direction);
    list->setClippingEnabled(true);
    list->setScrollBarEnabled(false);
    list->setContentSize(engine::Size(width, height));
    return list;
}

// The pager's height on this screen (taller on a tall phone: more history lines).
float pageHeight() { return boardGeometry::playLayout().pagerHeight; }

engine::Widget* makePage() {
    engine::Widget* page = engine::Widget::create();
    page->setContentSize(engine::Size(kPageWidth, pageHeight()));
    return page;
}

// The anchor is the bottom left corner and the stretch is vertical only, so the picture grows
// upwards from the page's lower edge. A pager exactly as high as the picture gives a scale of 1.
engine::Sprite* makePageBackground(const char* frame) {
    engine::Sprite* background = engine::Sprite::createWithFrameName(frame);
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    background->setScaleY(pageHeight() / kPagePictureHeight);
    return background;
}

}  // namespace

HistoryEntry* HistoryEntry::create(const std::string& coordinates, const std::string& san) {
    return engine::createNode<HistoryEntry>(coordinates, san);
}

// The order matters: the list must exist before the buttons read its position and before the pages
// are pushed into it. The order of the last two calls sets the page order, captures at index 0 and
// history at index 1, which pageIndex_ counts through.
void PlayingScene::drawBottom() {
    drawParentListview();
    drawContronButton();
    drawDeadChess(pageList_);
    drawHistory(pageList_);
}

void PlayingScene::drawParentListview() {
    pageList_ = makeListView(engine::ScrollDirection::Horizontal, kPageWidth, pageHeight());
    pageList_->setBackgroundColor(engine::Color(255, 255, 255));
    pageList_->setAnchorPoint(engine::Vec2(0, 0));
    pageList_->setPosition(kPageListX, boardGeometry::playLayout().pagerBottom);
    addChild(pageList_, 4);
}

// Centres both arrows on the pager's height, taken from the list's bottom edge plus half the
// pager. They share one listener, which passes the sender on, so the tags set here tell them
// apart.
void PlayingScene::drawContronButton() {
    float middle = pageList_->getPositionY() + pageHeight() / 2;
    auto listener = [this](engine::Node* sender, engine::WidgetEvent type) {
        touchEventListener(sender, type);
    };

    engine::Button* previous = engine::Button::create(assets::frames::kPagePreviousButton.normal,
                                                      assets::frames::kPagePreviousButton.pressed);
    previous->setTag(kTagPreviousPage);
    previous->accessible().name = "Previous page";
    previous->setAnchorPoint(engine::Vec2(0, 0.5f));
    previous->setPosition(25, middle);
    previous->addTouchEventListener(listener);
    addChild(previous, 3);

    engine::Button* next = engine::Button::create(assets::frames::kPageNextButton.normal,
                                                  assets::frames::kPageNextButton.pressed);
    next->setTag(kTagNextPage);
    next->accessible().name = "Next page";
    next->setAnchorPoint(engine::Vec2(1, 0.5f));
    next->setPosition(743, middle);
    next->addTouchEventListener(listener);
    addChild(next, 3);
}

// Team 1's captured row sits on the page's lower edge and Team 2's hangs from the upper edge by
// its top anchor, so a taller pager widens the gap between them and leaves the rows' height alone.
// The background is added last but has the lowest z order, so it stays behind them.
void PlayingScene::drawDeadChess(engine::ListView* pageList) {
    engine::Widget* page = makePage();

    capturedTeam1Row_ = makeListView(engine::ScrollDirection::Horizontal, kPageWidth, kRowHeight);
    capturedTeam1Row_->setAnchorPoint(engine::Vec2(0, 0));
    capturedTeam1Row_->setPosition(0, 0);
    page->addChild(capturedTeam1Row_, 4);

    capturedTeam2Row_ = makeListView(engine::ScrollDirection::Horizontal, kPageWidth, kRowHeight);
    capturedTeam2Row_->setAnchorPoint(engine::Vec2(0, 1));
    capturedTeam2Row_->setPosition(0, pageHeight());
    page->addChild(capturedTeam2Row_, 4);

    capturesPageBackground_ = makePageBackground(assets::frames::kCapturesPage);
    page->addChild(capturesPageBackground_, 0);

    pageList->pushBackItem(page);
}

// Creates the empty history list and its background. Lines come later from createNewLineHistory.
void PlayingScene::drawHistory(engine::ListView* pageList) {
    engine::Widget* page = makePage();

    historyList_ = makeListView(engine::ScrollDirection::Vertical, kPageWidth, pageHeight());
    historyList_->setAnchorPoint(engine::Vec2(0, 0));
    historyList_->setPosition(0, 0);
    // Scrolling is what fills and empties lines, so a line that comes near the view gets its
    // contents from this listener.
    historyList_->setScrolledListener([this] { showHistoryInView(); });
    // Seeding with the starting position makes historyPositions_[ply] the position before that ply
    // and [ply + 1] the one after it. addHistory and createInfoHistory both index by this rule.
    historyPositions_ = {startingRecordPosition()};
    page->addChild(historyList_, 4);

    // A pager taller than the picture gets the picture without its line stripes and a stripe on
    // every other line, as the picture has them.
    const bool taller = pageHeight() > kPagePictureHeight;
    historyPageBackground_ = makePageBackground(taller ? assets::frames::kHistoryPagePlain
                                                       : assets::frames::kHistoryPage);
    page->addChild(historyPageBackground_, 0);
    const int lines = static_cast<int>(pageHeight() / kLineHeight + 0.5f);
    for (int line = 1; taller && line < lines; line += 2) {
        engine::ColorLayer* stripe = engine::ColorLayer::create(
            kHistoryStripe, kPageWidth - 2 * kHistoryStripeInset, kLineHeight);
        stripe->setAnchorPoint(engine::Vec2(0, 0));
        stripe->setPosition(kHistoryStripeInset, pageHeight() - (line + 1) * kLineHeight);
        page->addChild(stripe, 1);
    }

    pageList->pushBackItem(page);
}

// Moves a piece's picture from wherever it is into a captured row. The Keep holds the piece while
// it has no parent, and the rotation is cleared because a piece turned towards a player across the
// table should stand upright here.
void PlayingScene::addChessManToDead(ChessMan* piece) {
    engine::Keep<ChessMan> keep(piece);
    piece->setRotation(0);
    piece->removeFromParent(false);
    piece->setAnchorPoint(engine::Vec2(0, 0));
    piece->setPosition(0, 0);
    piece->setScale(kCapturedScale);

    engine::Widget* holder = engine::Widget::create();
    engine::Size size = piece->getContentSize();
    // The row spaces its items by the holder's size, and scaling the piece does not change the
    // piece's content size, so the scaled size is worked out for the holder.
    holder->setContentSize(engine::Size(size.width * kCapturedScale, size.height * kCapturedScale));
    holder->setTouchEnabled(false);
    holder->addChild(piece);

    // The row follows the captured piece's own team, not the team that took it.
    engine::ListView* row = isTeam_1(piece->getValue()) ? capturedTeam1Row_ : capturedTeam2Row_;
    row->pushBackItem(holder);
    fitCapturedRow(row);
}

// Narrows the holders rather than the pictures, so that neighbours overlap. Fifteen pictures 60
// wide need 900, so the squeeze is (650 - 60) / (900 - 60), about 0.70: fourteen holders take 590
// together and the last keeps its 60, which ends exactly at 650.
void PlayingScene::fitCapturedRow(engine::ListView* row) {
    const std::vector<engine::Widget*>& holders = row->getItems();
    if (holders.empty()) return;
    // Each picture keeps its size; once the row is full they overlap evenly so that the last
    // one still ends inside the row (fifteen pieces take about two thirds of a picture each).
    auto fullWidth = [](const engine::Widget* holder) {
        // The width is read from the piece because the holder may already have been narrowed by an
        // earlier call; measuring the holder would squeeze it again with each new capture.
        const engine::Node* piece =
            holder->getChildren().empty() ? nullptr : holder->getChildren()[0];
        return piece == nullptr ? holder->getContentSize().width
                                : piece->getContentSize().width * kCapturedScale;
    };
    float total = 0;
    for (const engine::Widget* holder : holders) total += fullWidth(holder);
    float last = fullWidth(holders.back());
    // A row with fewer than two holders keeps its full width, which also avoids dividing by zero
    // when the total is the last picture alone.
    float squeeze =
        total <= kPageWidth || holders.size() < 2 ? 1.0f : (kPageWidth - last) / (total - last);
    for (engine::Widget* holder : holders) {
        float width = fullWidth(holder) * (holder == holders.back() ? 1.0f : squeeze);
        holder->setContentSize(engine::Size(width, holder->getContentSize().height));
    }
    row->refreshView();
}

// Adds one move to the history data and, if its line is already filled, to the screen. The ply
// comes from the line's index, so Team 2's move on the third line is 2 * 2 + 1 = 5. In live play
// the move must already be in the game's records, because the record for this ply is looked up
// there.
void PlayingScene::addHistory(const bool& side, const int& movedPiece, const int& capturedPiece,
                              const int& from, const int& to, const int& promotion) {
    if (currentHistoryLine_ == nullptr || !side) createNewLineHistory();
    // Team 1 moves first: the line's two entries are the plies 2n and 2n + 1.
    int line = historyList_->getIndex(currentHistoryLine_);
    std::size_t ply = static_cast<std::size_t>(2 * std::max(line, 0) + (side ? 1 : 0));
    HistoryMove move;
    move.side = side;
    move.movedPiece = movedPiece;
    move.capturedPiece = capturedPiece;
    move.from = from;
    move.to = to;
    move.promotion = promotion;
    std::vector<MoveUndo*> played;
    // While a saved game is being restored, restoredRecords_ covers the ply and the game's list is
    // not fetched again for each move. In live play it is empty and the current list is used.
    if (ply >= restoredRecords_.size()) played = gameData_->getVectorMoveUndo();
    const std::vector<MoveUndo*>& records =
        ply < restoredRecords_.size() ? restoredRecords_ : played;
    if (ply < records.size()) {
        // The entry takes the record by value, so its notation can be worked out later without
        // following the game's pointer.
        move.record = *records[ply];
        move.hasRecord = true;
    }
    // The position after the move, for the notation of the next one: one move played, not the
    // whole game again.
    if (historyPositions_.size() > ply + 1) historyPositions_.resize(ply + 1);
    while (historyPositions_.size() < ply + 1) {  // a record left out: no notation after it
        RecordPosition gap = historyPositions_.back();
        gap.playable = false;
        historyPositions_.push_back(gap);
    }
    // This is the position before the move. Without a record the position is still pushed, marked
    // unplayable, so that the indexes keep matching the plies.
    RecordPosition after = historyPositions_[ply];
    if (move.hasRecord)
        after = recordPositionAfter(historyPositions_[ply], move.record, ply);
    else
        after.playable = false;
    historyPositions_.push_back(after);
    // Cuts off entries left from a longer line of play, or pads with blank ones, so that the push
    // below lands exactly at index ply.
    historyMoves_.resize(ply);
    historyMoves_.push_back(move);
    // A line with children was filled earlier and fillHistoryLine would skip it, so Team 2's reply
    // has to be drawn here. A bare line is left alone and gets both entries from the stored moves
    // when it is filled.
    if (!currentHistoryLine_->getChildren().empty()) createInfoHistory(currentHistoryLine_, ply);
    historyList_->scrollToBottom(kHistoryScrollSeconds, true);
}

// The line is pushed with its size but no children. The size is enough for the list to lay it out
// and scroll, and the missing children mark it as not yet filled.
void PlayingScene::createNewLineHistory() {
    engine::Widget* line = engine::Widget::create();
    line->setContentSize(engine::Size(kPageWidth, kLineHeight));
    currentHistoryLine_ = line;
    ++nextMoveNumber_;
    historyList_->pushBackItem(line);
}

void PlayingScene::showHistoryInView() {
    // The lines in view (four, more on a tall screen); as many again on either side are ready
    // for a scroll.
    std::pair<int, int> shown = historyList_->itemsInView(historyList_->getContentSize().height);
    // The line of the move under review keeps its mark.
    int marked = reviewPly_ > 0 ? (reviewPly_ - 1) / 2 : -1;
    // Iterates over a copy, because emptyHistoryLine removes indexes from filledHistoryLines_
    // during the loop.
    std::vector<int> filled = filledHistoryLines_;
    for (int line : filled)
        if ((line < shown.first || line > shown.second) && line != marked) emptyHistoryLine(line);
    for (int line = shown.first; line <= shown.second; ++line) fillHistoryLine(line);
}

// Does nothing for an index without a line or for a line that already has children, so it may be
// called on every scroll step.
void PlayingScene::fillHistoryLine(int index) {
    engine::Widget* line = historyList_->getItem(index);
    if (line == nullptr || !line->getChildren().empty()) return;
    engine::Label* label = engine::Label::createWithBMFont(kFont, std::to_string(index + 1) + ".");
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setScale(0.55f);
    label->setPosition(50, 4 * verticalScale_);
    line->addChild(label);
    for (std::size_t ply = 2 * static_cast<std::size_t>(index);
         ply < historyMoves_.size() && ply < 2 * static_cast<std::size_t>(index) + 2; ++ply)
        createInfoHistory(line, ply);
    filledHistoryLines_.push_back(index);
    if (reviewPly_ > 0 && reviewMark_ == nullptr && (reviewPly_ - 1) / 2 == index)
        putReviewMark(reviewPly_ - 1);
}

// Takes a line back to a bare widget that keeps its height in the list. The stored moves are
// untouched, so filling it again restores the same entries.
void PlayingScene::emptyHistoryLine(int index) {
    filledHistoryLines_.erase(
        std::remove(filledHistoryLines_.begin(), filledHistoryLines_.end(), index),
        filledHistoryLines_.end());
    engine::Widget* line = historyList_->getItem(index);
    if (line == nullptr) return;
    for (engine::Node* entry : line->getChildren()) {
        for (engine::Node* icon : entry->getChildren()) {
            // Icons are taken out of historyIcons_, and the review mark is forgotten, before the
            // children are removed, so that neither refers to a picture that has gone. A null
            // reviewMark_ is also what lets fillHistoryLine place the mark again.
            if (auto* man = dynamic_cast<ChessMan*>(icon)) historyIcons_.erase(man);
            if (icon == reviewMark_) reviewMark_ = nullptr;
        }
    }
    line->removeAllChildren(true);
}

// Draws one ply's entry into its line. The notation is worked out when the entry is first drawn
// and kept with the move, so scrolling away and back does not compute it again.
void PlayingScene::createInfoHistory(engine::Widget* line, std::size_t ply) {
    HistoryMove& move = historyMoves_[ply];
    if (!move.sanKnown) {
        move.san = move.hasRecord ? sanOfRecordFrom(historyPositions_[ply], move.record, ply) : "";
        move.sanKnown = true;
    }
    const bool side = move.side;
    float x = side ? 370 : 92.5f;
    char text[48];
    std::snprintf(text, sizeof(text), "%sx%s", positionString(move.from), positionString(move.to));
    HistoryEntry* entry = HistoryEntry::create(text, move.san);
    entry->setAnchorPoint(engine::Vec2(0, 0));
    entry->setPosition(0, 0);
    entry->setTag(side ? kTagTeam2Entry : kTagTeam1Entry);

    struct Picture {
        int code;
        float x;
        int tag;
    };
    // A promotion shows the piece the pawn became beside the pawn.
    int promoted = 0;
    if (isPromotionMove(static_cast<int8_t>(move.movedPiece), move.to / 8)) {
        // A promotion value other than rook, knight or bishop, including 0, counts as a queen.
        // makePlayerMove passes 0 for a queen.
        bool chosen =
            move.promotion == ROOK || move.promotion == KNIGHT || move.promotion == BISHOP;
        // Taking PAWN off the pawn's code leaves the part that tells the team, and adding the new
        // kind gives that team's piece.
        promoted = move.movedPiece - PAWN + (chosen ? move.promotion : QUEEN);
    }
    for (const Picture& picture : {Picture{move.movedPiece, x, kTagMovedPicture},
                                   Picture{promoted, x + kPromotedIconOffset, kTagPromotedPicture},
                                   Picture{move.capturedPiece, x + 200, kTagCapturedPicture}}) {
        // Code 0 means there is nothing to picture: no promotion or no capture.
        if (picture.code == 0) continue;
        ChessMan* icon = createChessManWithValue(static_cast<int8_t>(picture.code));
        icon->setAnchorPoint(engine::Vec2(0, 0));
        icon->setPosition(picture.x, 0);
        icon->setScale(picture.tag == kTagPromotedPicture ? kPromotedIconScale : kIconScale);
        icon->setTag(picture.tag);
        entry->addChild(icon);
        historyIcons_.pushBack(icon);
    }

    engine::Label* label =
        engine::Label::createWithBMFont(kFont, entry->text(gameData_->getStandardNotation()));
    // settingsNotation finds the label by this tag when the notation setting changes.
    label->setTag(kTagMoveText);
    label->setAnchorPoint(engine::Vec2(0.5f, 0));
    label->setPosition(x + 120, 4 * verticalScale_);
    label->setScale(0.5f);
    entry->addChild(label);
    markMoveClass(entry, ply, x);  // the engine review's glyph, once there is one

    // A tap on the entry shows the position after its move.
    engine::Widget* hit = engine::Widget::create();
    // The two halves meet at 362 and cover the line: Team 1's is 362 wide and Team 2's 650 - 362 =
    // 288.
    hit->setContentSize(
        engine::Size(side ? kPageWidth - kTeam2EntryStart : kTeam2EntryStart, kLineHeight));
    hit->setPosition(side ? kTeam2EntryStart : 0, 0);
    hit->setTouchEnabled(true);
    // A review position is numbered by the moves played to reach it, so ply 0 leads to position 1.
    // The lambda copies the number because the local is gone by the time of the tap.
    int shown = static_cast<int>(ply) + 1;
    hit->addTouchEventListener([this, shown](engine::Node*, engine::WidgetEvent type) {
        if (type == engine::WidgetEvent::Ended) reviewPosition(shown);
    });
    entry->addChild(hit, -2);

    line->addChild(entry);
}

// Stops at the first page. A further press scrolls to the page already shown.
void PlayingScene::onLeftCallback() {
    if (pageList_ == nullptr) return;
    if (pageIndex_ > 0) --pageIndex_;
    pageList_->scrollToItem(pageIndex_, engine::Vec2(0, 0), engine::Vec2(0, 0), kPageScrollSeconds);
}

// Stops at the last page, taken from the list's item count, so another page would need no change
// here.
void PlayingScene::onRightCallback() {
    if (pageList_ == nullptr) return;
    if (pageIndex_ < pageList_->getItemCount() - 1) ++pageIndex_;
    pageList_->scrollToItem(pageIndex_, engine::Vec2(0, 0), engine::Vec2(0, 0), kPageScrollSeconds);
}

// Rebuilds the captured rows and the history from a continued game's records, in two passes. It
// needs the lists made by drawBottom and an empty history, since plies are counted from the lines.
void PlayingScene::drawGameContinue() {
    std::vector<MoveUndo*> records = gameData_->getVectorMoveUndo();
    for (const MoveUndo* record : records) {
        // An en-passant record holds no captured piece, yet the passed pawn left the board.
        int8_t captured = capturedPieceOf(*record);
        if (captured == 0) continue;
        ChessMan* picture = createChessManWithValue(captured);
        // These pictures are new and never stood on the board, so they are added to allPieces_
        // here.
        allPieces_.pushBack(picture);
        addChessManToDead(picture);
    }

    // The list is laid out once at the end, not once per line.
    historyList_->holdLayout();
    // Gives addHistory the whole list in advance, so that it does not fetch the game's records for
    // each move.
    restoredRecords_ = records;
    bool side = false;
    for (const MoveUndo* record : records) {
        if (isCastlingRecord(*record)) {
            // A castling is written as the king's move.
            bool kingSide = record->toRow == KING_SIDE_MARK;
            int king = pieceCodeOf(side, KING);
            addHistory(side, king, 0, castlingSquares::kingFrom(side),
                       castlingSquares::kingTo(side, kingSide));
        } else if (isWellFormedRecord(*record)) {
            // Squares are numbered row * 8 + column, so row 6, column 4 is 52.
            addHistory(side, record->movedPiece, record->capturedPiece,
                       record->fromRow * 8 + record->fromCol, record->toRow * 8 + record->toCol,
                       record->promotion);
        }
        // The side flips even after a record that was left out, so that the records behind it are
        // still read for the right team.
        side = !side;
    }
    historyList_->releaseLayout();
    // Must be emptied after the replay, or addHistory would look up live moves in this old list
    // first.
    restoredRecords_.clear();
    if (!records.empty()) historyList_->scrollToBottom(kHistoryScrollSeconds, true);
    // The lines were added bare, so those in view are filled here once the layout is known.
    showHistoryInView();
}

// Rewrites the text of entries that exist now. Lines that are bare need nothing, because
// createInfoHistory reads the setting when it fills them. A line's number label is also a child,
// and the cast to HistoryEntry skips it.
void PlayingScene::settingsNotation(engine::Counted* /*sender*/) {
    bool standard = gameData_->getStandardNotation();
    for (engine::Widget* line : historyList_->getItems()) {
        for (engine::Node* child : line->getChildren()) {
            auto* entry = dynamic_cast<HistoryEntry*>(child);
            if (entry == nullptr) continue;
            auto* label = dynamic_cast<engine::Label*>(entry->getChildByTag(kTagMoveText));
            if (label != nullptr) label->setText(entry->text(standard));
        }
    }
}
