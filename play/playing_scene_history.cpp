// The pager under the board: captured pieces of both teams and the move history.
#include <algorithm>
#include <cmath>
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

constexpr float kPageWidth = 650;
constexpr float kPageListX = 59;
// The pictures of the pages, stretched to the pager's height.
constexpr float kPagePictureHeight = assets::kPageHeight;
// The history picture's stripe on every other line, from the top: faint white inside its rim.
const engine::Color kHistoryStripe(255, 255, 255, 11);
constexpr float kHistoryStripeInset = 2.5f;
constexpr float kRowHeight = 75;
constexpr float kLineHeight = 37.5f;
// Where a line's Team 2 half begins: taps left of it are on the Team 1 entry.
constexpr float kTeam2EntryStart = 362;
constexpr float kCapturedScale = 0.7f;
constexpr float kIconScale = 0.4f;
// A promoted pawn's new piece, smaller, between the pawn and the move text.
constexpr float kPromotedIconOffset = 37;
constexpr float kPromotedIconScale = 0.35f;
constexpr float kPageScrollSeconds = 0.5f;
// Beside the panel: the caption of the page in view at its left, a dot per page at its right.
constexpr float kCaptionRise = 24;
constexpr float kCaptionScale = 0.5f;
constexpr float kPageDotScale = 0.45f;
constexpr float kPageDotSpacing = 26;
constexpr int kOtherPageDotOpacity = 90;
// How far a finger drags the panel to turn its page.
constexpr float kSwipeDistance = 60;
const char* const kCapturesCaption = "Captured pieces";
const char* const kHistoryCaption = "Moves";
const char* const kResultCaption = "Result";
const char* const kNothingCapturedText = "No pieces taken yet";
constexpr float kHistoryScrollSeconds = 1.0f;
const char* const kFont = assets::kFont;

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

void PlayingScene::drawBottom() {
    drawParentListview();
    drawContronButton();
    drawDeadChess(pageList_);
    drawHistory(pageList_);
    drawPageMarks();
}

void PlayingScene::drawParentListview() {
    pageList_ = makeListView(engine::ScrollDirection::Horizontal, kPageWidth, pageHeight());
    pageList_->setBackgroundColor(engine::Color(255, 255, 255));
    pageList_->setAnchorPoint(engine::Vec2(0, 0));
    pageList_->setPosition(kPageListX, boardGeometry::playLayout().pagerBottom);
    // The caption and the dots follow the page in view; a swipe turns the page as the arrows do.
    pageList_->setScrolledListener([this] { markPage(); });
    pageList_->setDragEndedListener([this](engine::Vec2 moved) { onPageSwiped(moved); });
    addChild(pageList_, 4);
}

void PlayingScene::drawPageMarks() {
    // Above the panel where the board leaves room for them, else in the larger of the gaps above
    // and below it, smaller as the gap asks.
    float panelBottom = pageList_->getPositionY();
    float panelTop = panelBottom + pageHeight();
    float boardBottom = boardPicture_ != nullptr ? boardPicture_->getBoundingBox().minY()
                                                 : panelTop + 2 * kCaptionRise;
    float roomAbove = std::max(0.0f, boardBottom - panelTop);
    bool above = roomAbove >= 2 * kCaptionRise || roomAbove >= panelBottom;
    float room = above ? std::min(roomAbove, 2 * kCaptionRise) : panelBottom;
    float middle = above ? panelTop + room / 2 : panelBottom / 2;
    pageCaption_ = engine::Label::createWithBMFont(kFont, kCapturesCaption);
    pageCaption_->setAnchorPoint(engine::Vec2(0, 0.5f));
    float lineHeight = std::max(pageCaption_->getContentSize().height, 1.0f);
    float scale = std::min(kCaptionScale, 0.9f * room / lineHeight);
    pageCaption_->setScale(scale);
    pageCaption_->setPosition(pageList_->getPositionX(), middle);
    addChild(pageCaption_, 4);
    pageDots_ = engine::Node::create();
    pageDots_->setScale(scale / kCaptionScale);
    pageDots_->setPosition(pageList_->getPositionX() + kPageWidth, middle);
    addChild(pageDots_, 4);
    markPage(true);
}

void PlayingScene::markPage(bool again) {
    if (pageCaption_ == nullptr || pageDots_ == nullptr) return;
    int pages = pageList_->getItemCount();
    int shown =
        static_cast<int>(std::lround(-pageList_->getInnerContainerPosition().x / kPageWidth));
    shown = std::max(0, std::min(shown, pages - 1));
    if (!again && shown == markedPage_ && pages == markedPages_) return;
    markedPage_ = shown;
    markedPages_ = pages;
    engine::Widget* page = pageList_->getItem(shown);
    pageCaption_->setText(page == capturesPage_  ? kCapturesCaption
                          : page == historyPage_ ? kHistoryCaption
                                                 : kResultCaption);
    // The theme's move dot, the page in view bright; the last dot ends at the panel's right.
    if (static_cast<int>(pageDots_->getChildren().size()) != pages) {
        pageDots_->removeAllChildren(true);
        for (int i = 0; i < pages; ++i) {
            engine::Sprite* dot = engine::Sprite::createWithFrameName(assets::frames::kMoveDot);
            dot->setScale(kPageDotScale);
            float radius = dot->getContentSize().width * kPageDotScale / 2;
            dot->setPosition(-radius - static_cast<float>(pages - 1 - i) * kPageDotSpacing, 0);
            pageDots_->addChild(dot);
        }
    }
    for (int i = 0; i < pages; ++i) {
        auto* dot = static_cast<engine::Sprite*>(pageDots_->getChildren()[i]);
        if (again) dot->initWithFrameName(assets::frames::kMoveDot);
        dot->setOpacity(i == shown ? 255 : kOtherPageDotOpacity);
    }
}

void PlayingScene::onPageSwiped(engine::Vec2 moved) {
    if (moved.x <= -kSwipeDistance) {
        onRightCallback();
    } else if (moved.x >= kSwipeDistance) {
        onLeftCallback();
    } else {  // too short a swipe: back to the page it started on
        pageList_->scrollToItem(pageIndex_, engine::Vec2(0, 0), engine::Vec2(0, 0),
                                kPageScrollSeconds);
    }
}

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

void PlayingScene::drawDeadChess(engine::ListView* pageList) {
    engine::Widget* page = makePage();
    capturesPage_ = page;

    capturedTeam1Row_ = makeListView(engine::ScrollDirection::Horizontal, kPageWidth, kRowHeight);
    capturedTeam1Row_->setAnchorPoint(engine::Vec2(0, 0));
    capturedTeam1Row_->setPosition(0, 0);
    page->addChild(capturedTeam1Row_, 4);

    capturedTeam2Row_ = makeListView(engine::ScrollDirection::Horizontal, kPageWidth, kRowHeight);
    capturedTeam2Row_->setAnchorPoint(engine::Vec2(0, 1));
    capturedTeam2Row_->setPosition(0, pageHeight());
    page->addChild(capturedTeam2Row_, 4);

    // The rows never scroll (a full row squeezes its pictures): a drag over them turns the page.
    capturedTeam1Row_->setTouchEnabled(false);
    capturedTeam2Row_->setTouchEnabled(false);

    capturesPageBackground_ = makePageBackground(assets::frames::kCapturesPage);
    page->addChild(capturesPageBackground_, 0);

    capturedNote_ = engine::Label::createWithBMFont(kFont, kNothingCapturedText);
    capturedNote_->setScale(kCaptionScale);
    capturedNote_->setPosition(kPageWidth / 2, kRowHeight / 2);
    page->addChild(capturedNote_, 5);

    pageList->pushBackItem(page);
}

void PlayingScene::drawHistory(engine::ListView* pageList) {
    engine::Widget* page = makePage();
    historyPage_ = page;

    // Rows only for the lines in view and four on either side, reused as the list scrolls.
    historyList_ = engine::RecyclingListView::create();
    historyList_->setClippingEnabled(true);
    historyList_->setScrollBarEnabled(false);
    historyList_->setContentSize(engine::Size(kPageWidth, pageHeight()));
    historyList_->setItemHeight(kLineHeight);
    historyList_->setMarginItems(4);
    historyList_->setRowFiller(
        [this](engine::Widget* row, int line) { fillHistoryLine(row, line); });
    historyList_->setRowEmptier([this](engine::Widget* row, int) { emptyHistoryLine(row); });
    historyList_->setAnchorPoint(engine::Vec2(0, 0));
    historyList_->setPosition(0, 0);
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

void PlayingScene::addChessManToDead(ChessMan* piece) {
    engine::Keep<ChessMan> keep(piece);
    piece->setRotation(0);
    piece->removeFromParent(false);
    piece->setAnchorPoint(engine::Vec2(0, 0));
    piece->setPosition(0, 0);
    piece->setScale(kCapturedScale);

    engine::Widget* holder = engine::Widget::create();
    engine::Size size = piece->getContentSize();
    holder->setContentSize(engine::Size(size.width * kCapturedScale, size.height * kCapturedScale));
    holder->setTouchEnabled(false);
    holder->addChild(piece);

    engine::ListView* row = isTeam_1(piece->getValue()) ? capturedTeam1Row_ : capturedTeam2Row_;
    row->pushBackItem(holder);
    fitCapturedRow(row);
}

void PlayingScene::fitCapturedRow(engine::ListView* row) {
    // An empty captures page says so.
    if (capturedNote_ != nullptr)
        capturedNote_->setVisible(capturedTeam1Row_->getItemCount() == 0 &&
                                  capturedTeam2Row_->getItemCount() == 0);
    const std::vector<engine::Widget*>& holders = row->getItems();
    if (holders.empty()) return;
    // Each picture keeps its size; once the row is full they overlap evenly so that the last
    // one still ends inside the row (fifteen pieces take about two thirds of a picture each).
    auto fullWidth = [](const engine::Widget* holder) {
        const engine::Node* piece =
            holder->getChildren().empty() ? nullptr : holder->getChildren()[0];
        return piece == nullptr ? holder->getContentSize().width
                                : piece->getContentSize().width * kCapturedScale;
    };
    float total = 0;
    for (const engine::Widget* holder : holders) total += fullWidth(holder);
    float last = fullWidth(holders.back());
    float squeeze =
        total <= kPageWidth || holders.size() < 2 ? 1.0f : (kPageWidth - last) / (total - last);
    for (engine::Widget* holder : holders) {
        float width = fullWidth(holder) * (holder == holders.back() ? 1.0f : squeeze);
        holder->setContentSize(engine::Size(width, holder->getContentSize().height));
    }
    row->refreshView();
}

void PlayingScene::addHistory(const bool& side, const int& movedPiece, const int& capturedPiece,
                              const int& from, const int& to, const int& promotion) {
    // Team 1 moves first: line n holds the plies 2n and 2n + 1, and a Team 1 move starts a line.
    int lines = historyList_->getItemCount();
    bool newLine = lines == 0 || !side;
    int line = newLine ? lines : lines - 1;
    std::size_t ply = static_cast<std::size_t>(2 * line + (side ? 1 : 0));
    HistoryMove move;
    move.side = side;
    move.movedPiece = movedPiece;
    move.capturedPiece = capturedPiece;
    move.from = from;
    move.to = to;
    move.promotion = promotion;
    std::vector<MoveUndo*> played;
    if (ply >= restoredRecords_.size()) played = gameData_->getVectorMoveUndo();
    const std::vector<MoveUndo*>& records =
        ply < restoredRecords_.size() ? restoredRecords_ : played;
    if (ply < records.size()) {
        move.record = *records[ply];
        move.hasRecord = true;
    }
    // The pawn an en-passant capture takes stood beside the target square, not on it.
    if (move.capturedPiece == 0) {
        MoveUndo asPlayed{static_cast<int8_t>(movedPiece), static_cast<int8_t>(from / 8),
                          static_cast<int8_t>(from % 8),   0,
                          static_cast<int8_t>(to / 8),     static_cast<int8_t>(to % 8),
                          static_cast<int8_t>(promotion)};
        move.capturedPiece = capturedPieceOf(asPlayed);
    }
    // The position after the move, for the notation of the next one: one move played, not the
    // whole game again.
    if (historyPositions_.size() > ply + 1) historyPositions_.resize(ply + 1);
    while (historyPositions_.size() < ply + 1) {  // a record left out: no notation after it
        RecordPosition gap = historyPositions_.back();
        gap.playable = false;
        historyPositions_.push_back(gap);
    }
    if (move.hasRecord) {
        historyPositions_.push_back(recordPositionAfter(historyPositions_[ply], move.record, ply));
    } else {
        historyPositions_.push_back(historyPositions_[ply]);
        historyPositions_.back().playable = false;
    }
    historyMoves_.resize(ply);
    historyMoves_.push_back(move);
    if (newLine)
        createNewLineHistory();
    else
        historyList_->refreshItem(line);
    // A restored history scrolls once, at its end.
    if (restoredRecords_.empty()) showNewestMove();
}

void PlayingScene::showNewestMove() { historyList_->scrollToBottom(kHistoryScrollSeconds, true); }

void PlayingScene::createNewLineHistory() {
    ++nextMoveNumber_;
    historyList_->setItemCount(historyList_->getItemCount() + 1);
}

void PlayingScene::fillHistoryLine(engine::Widget* line, int index) {
    engine::Label* label = engine::Label::createWithBMFont(kFont, std::to_string(index + 1) + ".");
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setScale(0.55f);
    label->setPosition(50, 4 * verticalScale_);
    line->addChild(label);
    for (std::size_t ply = 2 * static_cast<std::size_t>(index);
         ply < historyMoves_.size() && ply < 2 * static_cast<std::size_t>(index) + 2; ++ply)
        createInfoHistory(line, ply);
    // The line of the move under review keeps its mark.
    if (reviewPly_ > 0 && (reviewPly_ - 1) / 2 == index) putReviewMark(reviewPly_ - 1);
}

void PlayingScene::emptyHistoryLine(engine::Widget* line) {
    for (engine::Node* entry : line->getChildren()) {
        for (engine::Node* icon : entry->getChildren()) {
            if (auto* man = dynamic_cast<ChessMan*>(icon)) historyIcons_.erase(man);
            if (icon == reviewMark_) reviewMark_ = nullptr;
        }
    }
}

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
        bool chosen =
            move.promotion == ROOK || move.promotion == KNIGHT || move.promotion == BISHOP;
        promoted = move.movedPiece - PAWN + (chosen ? move.promotion : QUEEN);
    }
    for (const Picture& picture : {Picture{move.movedPiece, x, kTagMovedPicture},
                                   Picture{promoted, x + kPromotedIconOffset, kTagPromotedPicture},
                                   Picture{move.capturedPiece, x + 200, kTagCapturedPicture}}) {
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
    label->setTag(kTagMoveText);
    label->setAnchorPoint(engine::Vec2(0.5f, 0));
    label->setPosition(x + 120, 4 * verticalScale_);
    label->setScale(0.5f);
    entry->addChild(label);
    markMoveClass(entry, ply, x);  // the engine review's glyph, once there is one

    // A tap on the entry shows the position after its move.
    engine::Widget* hit = engine::Widget::create();
    hit->setContentSize(
        engine::Size(side ? kPageWidth - kTeam2EntryStart : kTeam2EntryStart, kLineHeight));
    hit->setPosition(side ? kTeam2EntryStart : 0, 0);
    hit->setTouchEnabled(true);
    int shown = static_cast<int>(ply) + 1;
    hit->addTouchEventListener([this, shown](engine::Node*, engine::WidgetEvent type) {
        if (type == engine::WidgetEvent::Ended) reviewPosition(shown);
    });
    entry->addChild(hit, -2);

    line->addChild(entry);
}

void PlayingScene::onLeftCallback() {
    if (pageList_ == nullptr) return;
    if (pageIndex_ > 0) --pageIndex_;
    pageList_->scrollToItem(pageIndex_, engine::Vec2(0, 0), engine::Vec2(0, 0), kPageScrollSeconds);
}

void PlayingScene::onRightCallback() {
    if (pageList_ == nullptr) return;
    if (pageIndex_ < pageList_->getItemCount() - 1) ++pageIndex_;
    pageList_->scrollToItem(pageIndex_, engine::Vec2(0, 0), engine::Vec2(0, 0), kPageScrollSeconds);
}

void PlayingScene::drawGameContinue() {
    std::vector<MoveUndo*> records = gameData_->getVectorMoveUndo();
    for (const MoveUndo* record : records) {
        // An en-passant record holds no captured piece, yet the passed pawn left the board.
        int8_t captured = capturedPieceOf(*record);
        if (captured == 0) continue;
        ChessMan* picture = createChessManWithValue(captured);
        allPieces_.pushBack(picture);
        addChessManToDead(picture);
    }

    // The list is laid out once at the end, not once per line.
    historyList_->holdLayout();
    restoredRecords_ = records;
    historyMoves_.reserve(records.size());
    historyPositions_.reserve(records.size() + 1);
    bool side = false;
    for (const MoveUndo* record : records) {
        if (isCastlingRecord(*record)) {
            // A castling is written as the king's move.
            bool kingSide = record->toRow == KING_SIDE_MARK;
            int king = pieceCodeOf(side, KING);
            addHistory(side, king, 0, castlingSquares::kingFrom(side),
                       castlingSquares::kingTo(side, kingSide));
        } else if (isWellFormedRecord(*record)) {
            addHistory(side, record->movedPiece, record->capturedPiece,
                       record->fromRow * 8 + record->fromCol, record->toRow * 8 + record->toCol,
                       record->promotion);
        }
        side = !side;
    }
    historyList_->releaseLayout();
    restoredRecords_.clear();
    if (!records.empty()) showNewestMove();
}

void PlayingScene::settingsNotation(engine::Counted* /*sender*/) {
    // The lines with rows are written again in the notation now chosen; the others are written
    // so when they come into view.
    historyList_->refreshItems();
}
