// The play screen's side of the engine's review: the panel with the graph while a game is
// reviewed, the analysis run a slice a frame (or watched on its worker), each move's class in the
// history, the better move on the board, and "find the better move".
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/resources.h"
#include "engine/keys.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "play/board_geometry.h"
#include "play/play_observer.h"
#include "play/playing_scene.h"
#include "play/review_panel.h"
#include "play/review_state.h"
#include "rules/castling.h"
#include "rules/execute.h"
#include "rules/review/analysis_text.h"
#include "rules/san.h"
#include "state/analysis_cache.h"
#include "state/game_data.h"

namespace {

// The full analysis and the search of a tried move share this one key, so unscheduling it stops
// both. Code that ends one of them must first check that the other is not running.
const char* const kStepKey = "engineReview";
// Above the board under review.
constexpr int kPanelZ = 6;
// Between the pages under the board and the board's frame.
constexpr float kBoardFrame = 12;
// The analysis text is kept in the store this often while it runs (written to disk at the end).
constexpr int kKeepEvery = 10;
// Also marks a tried move that was praised.
const engine::Color kBetterSquare(20, 150, 255);
const engine::Color kTriedSquare(240, 110, 20);
const engine::Color kPickedSquare(255, 206, 84);
const engine::Color kSquareWash(255, 255, 255, 40);
// The ring's white edge and its colour, in design units.
constexpr float kEdge = 2;
// The white frame is drawn kEdge + kRing = 7 units thick and the colour is laid over its inner 5,
// which leaves 2 units of white outside.
constexpr float kRing = 5;
const engine::Color kInaccuracyText(200, 160, 0);
const engine::Color kMistakeText(230, 110, 20);
const engine::Color kBlunderText(210, 30, 30);
const engine::Color kBetterText(10, 90, 190);
// Where the glyph and the better move stand in a history entry: right of the move's text.
constexpr float kMarkOffset = 170;
constexpr float kGlyphScale = 0.45f;
constexpr float kBetterScale = 0.42f;
// Measured from the same x as kMarkOffset, so the better move starts 30 units right of the glyph.
constexpr float kBetterOffset = 200;
constexpr float kPageWidth = 650;
const engine::Color kBetterPlate(225, 238, 255);

// Compares squares only, so two promotions of one pawn to different pieces count as equal here;
// tapTrySquare compares promotionKind as well.
bool sameSquares(const Move& a, const Move& b) {
    return a.fromRow == b.fromRow && a.fromCol == b.fromCol && a.toRow == b.toRow &&
           a.toCol == b.toCol;
}

// A negative accuracy means there is none to show and gives a dash; 87.4 gives "87%".
std::string percent(double accuracy) {
    if (accuracy < 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", accuracy);
    return text;
}

// The shift is plain ASCII arithmetic, so the first character must be a lowercase letter: 'b'
// becomes 'B'. An empty name stays empty.
std::string capitalised(const char* name) {
    std::string text = name;
    if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

// Can be called again at any time: the plan is rebuilt only when the game's records have changed,
// the panel is built only when there is none, and the last step refreshes what the panel shows.
void PlayingScene::showEngineReview() {
    if (!engineReview_) engineReview_ = std::make_shared<EngineReview>();
    EngineReview& state = *engineReview_;
    // The plan follows the game: moves played or taken back since make a new one, which keeps
    // the verdicts of the positions both share.
    const std::vector<MoveUndo*>& records = gameData_->getVectorMoveUndo();
    std::string key = analysisCache::recordsKey(records);
    if (!state.planned || state.recordsKey != key) {
        std::vector<Move> moves;
        for (std::size_t ply = 0; ply < records.size(); ++ply) {
            // The plan ends before the first malformed record, so it can hold fewer moves than the
            // game has records.
            if (!isWellFormedRecord(*records[ply])) break;
            moves.push_back(moveOfRecord(*records[ply], teamOfPly(static_cast<int>(ply))));
        }
        AnalysisPlan plan;
        std::string error;
        if (!planAnalysis(startingPosition(), moves, &plan, &error)) {
            state.planned = false;
            return;
        }
        std::vector<PositionVerdict> known(plan.positions.size());
        std::string cached = analysisCache::read(gameData_->getGameMode(), records);
        // A stored analysis that reads back against the new plan is preferred; the old plan's
        // verdicts are used only when there is none or it does not fit.
        if (cached.empty() || !readAnalysisText(cached, plan, &known, &error)) {
            // Counts the moves both plans begin with. If an old plan of 10 moves and 11 verdicts
            // shares 6 moves with the new one, positions 0 to 6 keep their verdicts. If the new
            // game merely adds moves to those 10, positions 0 to 9 keep theirs and position 10 is
            // left to be judged again.
            std::size_t shared = 0;
            while (state.planned && shared < moves.size() && shared < state.plan.moves.size() &&
                   sameSquares(moves[shared], state.plan.moves[shared]))
                ++shared;
            // The old plan's last position may have been judged as the end of the game.
            for (std::size_t i = 0; state.planned && i <= shared && i + 1 < state.verdicts.size();
                 ++i)
                known[i] = state.verdicts[i];
        }
        // A running analysis belongs to the old plan and is dropped with it. Its scheduled step
        // may still fire; stepEngineReview then finds no analysis and unschedules itself.
        state.analysis.reset();
        state.plan = std::move(plan);
        state.verdicts = std::move(known);
        state.recordsKey = key;
        state.planned = true;
        // No count of positions equals -1, so the first step of the next analysis refreshes the
        // panel.
        state.positionsShown = -1;
        // Read at once even if nothing is evaluated yet, because the other methods take move data
        // from state.review and must not see that of the old plan.
        state.review = reviewGame(state.plan, state.verdicts, RankNames::Team1OnRank1);
    }

    if (state.panel == nullptr) {
        ReviewPanel* panel = ReviewPanel::create();
        panel->onButton = [this](int tag) {
            switch (tag) {
                case EngineReview::kTagAnalyse:
                    startEngineReview();
                    break;
                case EngineReview::kTagFindBetter:
                    tryBetterMove();
                    break;
                // Goes to the next later mistake, or to the nearest earlier one when none follows.
                // Whether a try was on is noted before the step, so that the new mistake opens as
                // a try too.
                case EngineReview::kTagNextMistake: {
                    bool trying = engineReview_->tryState != EngineReview::Try::None;
                    if (!stepToMistake(1)) stepToMistake(-1);
                    if (trying) tryBetterMove();
                    break;
                }
                // The flag is read by drawBetterMove, markBetterMove and updateReviewPanel, so the
                // board, the history entry and the panel are all refreshed.
                case EngineReview::kTagHint:
                    engineReview_->hint = true;
                    drawReviewBoard();
                    markHistoryEntry(engineReview_->tryMove);
                    updateReviewPanel();
                    break;
                case EngineReview::kTagTryAgain:
                    tryBetterMove();
                    break;
                case EngineReview::kTagEndTry:
                    endTry();
                    break;
                default:
                    break;
            }
        };
        panel->onGraphTap = [this](int ply) { reviewPosition(ply); };
        // Between the pages and the board where there is room (phones), else a page of its own
        // after the history (tablets, whose board leaves none).
        float pagesTop = pageList_->getPositionY() + pageList_->getContentSize().height;
        // The lower edge of the bottom row: the centre of square (0, 0) less half a square, less
        // the frame.
        float boardBottom =
            boardGeometry::squareCentre(0, 0).y - boardGeometry::squareHeight() / 2 - kBoardFrame;
        float room = boardBottom - pagesTop;
        // The panel is centred in the gap. With 190 units of room it stands (190 - 150) / 2 = 20
        // above the pages; with exactly 150 it still fits and touches both.
        if (room >= ReviewPanel::kHeight) {
            panel->setPosition(pageList_->getPositionX(),
                               pagesTop + (room - ReviewPanel::kHeight) / 2);
            addChild(panel, kPanelZ);
        } else {
            // A page of the pager's height with the panel in its middle.
            engine::Widget* page = engine::Widget::create();
            float height = pageList_->getContentSize().height;
            page->setContentSize(engine::Size(ReviewPanel::kWidth, height));
            // A page 400 high puts the panel at 125; a page lower than the panel puts it at 0
            // rather than below the page.
            panel->setPosition(0, std::max(0.0f, (height - ReviewPanel::kHeight) / 2));
            page->addChild(panel);
            pageList_->pushBackItem(page);
        }
        // A plain pointer: the node tree holds the panel. hideEngineReview must null it when the
        // panel is removed, or the next showEngineReview would use a dead one instead of building
        // anew.
        state.panel = panel;
    }
    updateReviewPanel();
}

// Ends the try and the analysis and removes the panel, but keeps the plan and the verdicts, so
// that a later showEngineReview and startEngineReview go on from there.
void PlayingScene::hideEngineReview() {
    if (!engineReview_) return;
    EngineReview& state = *engineReview_;
    clearTry();
    if (state.analysis) {
        // The verdicts must be taken before the analysis is destroyed. The review is then read
        // again from them and the partial result is written to the store, so stopping halfway
        // loses no finished position.
        state.analysis->cancel();
        state.verdicts = state.analysis->verdicts();
        state.analysis.reset();
        state.review = reviewGame(state.plan, state.verdicts, RankNames::Team1OnRank1);
        analysisCache::write(gameData_->getGameMode(), gameData_->getVectorMoveUndo(),
                             analysisText(state.plan, state.verdicts));
    }
    unschedule(kStepKey);
    if (state.panel != nullptr) {
        // Tells the panel's two homes apart: on a page of its own its parent is an item of the
        // list and the whole page goes; directly on the scene no index is found and only the panel
        // is removed.
        auto* holder = dynamic_cast<engine::Widget*>(state.panel->getParent());
        int page = holder == nullptr ? -1 : pageList_->getIndex(holder);
        if (page >= 0) {
            pageList_->removeItem(page);
            // The removed page may have been the current one or stood before the end: with four
            // pages and index 3, three remain and the index becomes 2.
            pageIndex_ = std::min(pageIndex_, pageList_->getItemCount() - 1);
        } else {
            state.panel->removeFromParent(true);
        }
        state.panel = nullptr;
    }
}

void PlayingScene::startEngineReview() {
    if (!engineReview_ || !engineReview_->planned) return;
    EngineReview& state = *engineReview_;
    // A second start while one runs, or one with every position evaluated, does nothing.
    if (state.analysis || state.positionsDone() == static_cast<int>(state.verdicts.size())) return;
    // Verdicts reached earlier are handed in, whether from the store, an older plan or a stopped
    // run.
    state.analysis = std::make_unique<ReviewAnalysis>(state.plan, state.verdicts);
    schedule([this](float elapsed) { stepEngineReview(elapsed); }, 0, kStepKey);
    updateReviewPanel();
}

// Runs each frame for both searches. The judge of a tried move goes first and takes the frame
// alone, so a full analysis waits until the player has an answer.
void PlayingScene::stepEngineReview(float /*elapsed*/) {
    if (!engineReview_) return;
    EngineReview& state = *engineReview_;
    if (state.judge) {
        if (!state.judge->step()) return;
        GameReview judged =
            reviewGame(state.judgePlan, state.judge->verdicts(), RankNames::Team1OnRank1);
        // The judged plan ends with the tried move, so its review stands at the same index as the
        // move it replaces: for tryMove 7 the plan holds moves 0 to 7.
        const MoveReview& tried = judged.moves[static_cast<std::size_t>(state.tryMove)];
        // A try passes when its move gets no class at all; even an inaccuracy is refused.
        state.tryState = tried.moveClass == MoveClass::None ? EngineReview::Try::Praised
                                                            : EngineReview::Try::Refused;
        // The last position is the one after the try, with the opponent to move, so its best move
        // is the reply. Where there is none the text stays empty and the panel leaves the reply
        // out.
        const PositionVerdict& after = state.judge->verdicts().back();
        state.answerSan.clear();
        if (after.hasBestMove) {
            Position position = state.judgePlan.positions.back().root;
            // Castling rights are held outside the position, so they are saved around the naming
            // of the move and put back for the game itself.
            CastlingRights kept = saveCastlingRights();
            state.answerSan = toSan(position, after.bestMove, RankNames::Team1OnRank1);
            restoreCastlingRights(kept);
        }
        // Dropped only now, because the reply above is read through a reference into its verdicts.
        state.judge.reset();
        if (!state.analysis) unschedule(kStepKey);
        drawReviewBoard();
        markHistoryEntry(state.tryMove);
        updateReviewPanel();
        playObserver::get().reviewNote(*this, state.panel->message());
        return;
    }
    // Reached when the search was dropped without unscheduling, as by a new plan or by a try
    // started over.
    if (!state.analysis) {
        unschedule(kStepKey);
        return;
    }
    bool done = state.analysis->step();
    int positions = state.analysis->positionsDone();
    // Most of the panel's work is skipped on frames that finish no position; the last step passes
    // even if the count stayed the same.
    if (positions == state.positionsShown && !done) return;
    state.positionsShown = positions;
    state.verdicts = state.analysis->verdicts();
    // The graph follows every new position, but the classes and the text are remade only at
    // multiples of 10 and at the end: at 13 positions the curve is newer than the classes.
    if (done || positions % kKeepEvery == 0) {
        state.review = reviewGame(state.plan, state.verdicts, RankNames::Team1OnRank1);
        std::string text = analysisText(state.plan, state.verdicts);
        if (done) {
            analysisCache::write(gameData_->getGameMode(), gameData_->getVectorMoveUndo(), text);
        } else {
            analysisCache::keep(gameData_->getGameMode(), gameData_->getVectorMoveUndo(), text);
        }
    }
    if (done) {
        // Reset before the refreshes below, since updateReviewPanel shows "Analysing" for as long
        // as an analysis exists.
        state.analysis.reset();
        unschedule(kStepKey);
        // The lines in view take their marks, the board its better move.
        historyList_->refreshItems();
        if (reviewPly_ >= 0) {
            drawReviewBoard();
            markHistoryEntry(reviewPly_ - 1);
        }
    }
    updateReviewPanel();
    if (done && state.panel != nullptr)
        playObserver::get().reviewNote(*this, "Analysis done. " + state.panel->message());
}

void PlayingScene::updateReviewPanel() {
    if (!engineReview_ || engineReview_->panel == nullptr) return;
    EngineReview& state = *engineReview_;
    ReviewPanel& panel = *state.panel;
    // Team 1 is the human's side, so this says whether scores from team 1's view are White's
    // already.
    bool team1White = gameData_->getHumanColor();
    std::vector<double> whiteChances;
    for (const PositionVerdict& verdict : state.verdicts) {
        if (!verdict.evaluated) {
            // Keeps one entry per position, so the columns stay aligned with the plies.
            whiteChances.push_back(-1);
            continue;
        }
        double team1 = expectedScore(verdict.score);
        // The scores are team 1's: 0.7 for a human playing Black is drawn as 0.3 for White.
        whiteChances.push_back(team1White ? team1 : 1 - team1);
    }
    std::vector<MoveClass> classes;
    for (const MoveReview& move : state.review.moves) classes.push_back(move.moveClass);
    panel.showGraph(whiteChances, classes);
    panel.markPosition(reviewPly_);

    using Button = ReviewPanel::PanelButton;
    int done = state.positionsDone();
    int count = static_cast<int>(state.verdicts.size());
    // Stays null at the starting position, which no move led to, and beyond the reviewed moves.
    const MoveReview* shown = nullptr;
    if (reviewPly_ > 0 && reviewPly_ <= static_cast<int>(state.review.moves.size()))
        shown = &state.review.moves[static_cast<std::size_t>(reviewPly_ - 1)];
    bool anyMistake = !movesOfClass(state.review, MoveClass::Inaccuracy).empty();
    std::vector<Button> buttons;
    std::string message;

    // The states are tested in order of precedence: a try hides the progress text, a running
    // analysis offers no buttons, an incomplete one offers "Analyse" to start or go on, and only a
    // complete one shows accuracy and mistakes.
    if (state.tryState != EngineReview::Try::None) {
        const MoveReview& move = state.review.moves[static_cast<std::size_t>(state.tryMove)];
        bool white = (move.team == TEAM_1) == team1White;
        switch (state.tryState) {
            case EngineReview::Try::Waiting:
                message = std::string("Find a better move for ") + (white ? "White" : "Black");
                if (state.hint && move.hasBetterMove) message += ". Hint: " + move.betterSan;
                buttons = {Button{"Hint", EngineReview::kTagHint},
                           Button{"Next mistake", EngineReview::kTagNextMistake},
                           Button{"Back", EngineReview::kTagEndTry}};
                break;
            case EngineReview::Try::Judging:
                message = state.playedSan + ": thinking...";
                buttons = {Button{"Back", EngineReview::kTagEndTry}};
                break;
            case EngineReview::Try::Praised:
                message = "Well found! " + state.playedSan + " keeps the chances";
                buttons = {Button{"Next mistake", EngineReview::kTagNextMistake},
                           Button{"Back", EngineReview::kTagEndTry}};
                break;
            default:
                message = state.playedSan + "?";
                if (!state.answerSan.empty()) message += " The engine answers " + state.answerSan;
                if (move.hasBetterMove) message += ". Better: " + move.betterSan;
                buttons = {Button{"Try again", EngineReview::kTagTryAgain},
                           Button{"Next mistake", EngineReview::kTagNextMistake},
                           Button{"Back", EngineReview::kTagEndTry}};
                break;
        }
    } else if (state.analysis) {
        message = "Analysing " + std::to_string(done) + "/" + std::to_string(count);
    } else if (!state.analysed() || done < count) {
        if (state.analysed())
            message = "Analysed " + std::to_string(done) + "/" + std::to_string(count);
        // The same button starts and resumes, since startEngineReview hands over the verdicts
        // already there.
        buttons = {Button{"Analyse", EngineReview::kTagAnalyse}};
    } else {
        const SideReview& white = team1White ? state.review.team1 : state.review.team2;
        const SideReview& black = team1White ? state.review.team2 : state.review.team1;
        message =
            "Accuracy: White " + percent(white.accuracy) + ", Black " + percent(black.accuracy);
        // The shown move's verdict replaces the accuracy line; a move without a class leaves it in
        // place.
        if (shown != nullptr && shown->moveClass != MoveClass::None) {
            message = shown->san + moveClassGlyph(shown->moveClass) + " " +
                      moveClassName(shown->moveClass);
            if (shown->hasBetterMove) message += ". Better: " + shown->betterSan;
            // An inaccuracy has its better move named but cannot be tried again from here; this
            // relies on MoveClass being ordered by severity.
            if (shown->moveClass >= MoveClass::Mistake && shown->hasBetterMove)
                buttons.push_back(Button{"Find the better move", EngineReview::kTagFindBetter});
        }
        if (anyMistake) buttons.push_back(Button{"Next mistake", EngineReview::kTagNextMistake});
    }
    panel.setMessage(message);
    panel.setButtons(buttons);
}

// Draws squares for the current state onto reviewBoard_ and removes none, so it expects a board
// without marks from an earlier call.
void PlayingScene::drawBetterMove() {
    if (!engineReview_ || reviewBoard_ == nullptr || reviewPly_ < 0) return;
    EngineReview& state = *engineReview_;
    // A square washed in colour inside a white-edged ring of it, to stand out on every board.
    auto squareAt = [this](int row, int column, engine::Color colour, const char* name) {
        float width = boardGeometry::kSquareWidth, height = boardGeometry::squareHeight();
        engine::Vec2 centre = getPositionByIndex(row * 8 + column);
        // A plain holder: a layer's alpha would fade the ring too.
        engine::Node* square = engine::Node::create();
        square->setContentSize(engine::Size(width, height));
        square->setPosition(centre.x - width / 2, centre.y - height / 2);
        square->setName(name);
        square->addChild(engine::ColorLayer::create(kSquareWash, width, height));
        engine::Color ring(colour.r, colour.g, colour.b);
        struct Edge {
            float x, y, w, h;
        };
        // The white pass must come first: it covers 0 to 7 units from the border, then the colour
        // covers 2 to 7. In the other order the white would hide the ring.
        for (float inset : {0.0f, kEdge}) {
            engine::Color shade = inset == 0 ? engine::Color(255, 255, 255) : ring;
            float t = inset == 0 ? kEdge + kRing : kRing;
            float x0 = inset, y0 = inset, w = width - 2 * inset, h = height - 2 * inset;
            for (const Edge& e : {Edge{x0, y0, w, t}, Edge{x0, y0 + h - t, w, t},
                                  Edge{x0, y0, t, h}, Edge{x0 + w - t, y0, t, h}}) {
                engine::ColorLayer* edge = engine::ColorLayer::create(shade, e.w, e.h);
                edge->setPosition(e.x, e.y);
                square->addChild(edge);
            }
        }
        // The negative order keeps the square beneath the board's children of order zero and
        // above.
        reviewBoard_->addChild(square, -1);
    };
    // A castling shows the king's two squares.
    auto squaresOf = [&](const Move& move, bool team2, engine::Color colour, const char* name) {
        // Squares are numbered row * 8 + column, so 12 is row 1, column 4.
        castlingSquares::MoveSquares squares = castlingSquares::moveSquaresOf(move, team2);
        squareAt(squares.from / 8, squares.from % 8, colour, name);
        squareAt(squares.to / 8, squares.to % 8, colour, name);
    };

    if (state.tryState != EngineReview::Try::None) {
        const MoveReview& move = state.review.moves[static_cast<std::size_t>(state.tryMove)];
        if (state.picked >= 0) squareAt(state.picked / 8, state.picked % 8, kPickedSquare, "");
        // The better move stays hidden until the player asks for the hint or the try is refused.
        bool shownBetter = state.hint || state.tryState == EngineReview::Try::Refused;
        if (state.hasPlayed)
            squaresOf(state.played, move.team == TEAM_2,
                      state.tryState == EngineReview::Try::Praised ? kBetterSquare : kTriedSquare,
                      "");
        if (shownBetter && move.hasBetterMove)
            squaresOf(move.betterMove, move.team == TEAM_2, kBetterSquare,
                      EngineReview::kBetterMoveName);
        // Leaves here during a try even if nothing was drawn, so the code below cannot give the
        // answer away.
        return;
    }
    // The better move of the move that led here, from the position before it.
    if (reviewPly_ == 0 || reviewPly_ > static_cast<int>(state.review.moves.size())) return;
    const MoveReview& move = state.review.moves[static_cast<std::size_t>(reviewPly_ - 1)];
    if (move.moveClass == MoveClass::None || !move.hasBetterMove) return;
    squaresOf(move.betterMove, move.team == TEAM_2, kBetterSquare, EngineReview::kBetterMoveName);
}

// Here ply is the index of a move, from 0, whereas moveReviewWords takes the position after it,
// from 1.
void PlayingScene::markMoveClass(engine::Node* entry, std::size_t ply, float x) {
    if (!engineReview_ || ply >= engineReview_->review.moves.size()) return;
    const MoveReview& move = engineReview_->review.moves[ply];
    if (move.moveClass == MoveClass::None) return;
    // None has returned above, so the last colour is left for inaccuracies.
    engine::Color colour = move.moveClass == MoveClass::Blunder   ? kBlunderText
                           : move.moveClass == MoveClass::Mistake ? kMistakeText
                                                                  : kInaccuracyText;
    engine::Label* glyph =
        engine::Label::createWithBMFont(assets::kFont, moveClassGlyph(move.moveClass));
    glyph->setTag(EngineReview::kTagClassMark);
    glyph->setColor(colour);
    glyph->setAnchorPoint(engine::Vec2(0, 0));
    glyph->setScale(kGlyphScale);
    glyph->setPosition(x + kMarkOffset, 4 * verticalScale_);
    entry->addChild(glyph);
}

void PlayingScene::markBetterMove(engine::Node* mark, int ply, float x) {
    if (!engineReview_ || ply < 0 || ply >= static_cast<int>(engineReview_->review.moves.size()))
        return;
    const MoveReview& move = engineReview_->review.moves[static_cast<std::size_t>(ply)];
    if (move.moveClass == MoveClass::None || !move.hasBetterMove) return;
    // A player trying that move again sees it only when asked for or when the try is judged.
    if (engineReview_->tryState == EngineReview::Try::Waiting && !engineReview_->hint) return;
    if (engineReview_->tryState == EngineReview::Try::Judging) return;
    // Right of the glyph on a plate of its own, over the taken piece's picture if there is one
    // (x: where the entry's items start).
    engine::Label* better = engine::Label::createWithBMFont(assets::kFont, move.betterSan);
    better->setColor(kBetterText);
    better->setScale(kBetterScale);
    // The content size is unscaled, so the scale is applied by hand; the 8 units leave 4 on either
    // side of the centred text.
    float width = better->getContentSize().width * kBetterScale + 8;
    float height = mark->getContentSize().height - 8;
    engine::ColorLayer* plate = engine::ColorLayer::create(kBetterPlate, width, height);
    plate->setName(EngineReview::kBetterMoveNoteName);
    // Pulls the plate left when it would run off the page: with x = 0 a plate 500 wide stands at
    // 150 instead of 200.
    plate->setPosition(std::min(x + kBetterOffset, kPageWidth - width), 4);
    better->setPosition(width / 2, height / 2);
    plate->addChild(better);
    mark->getParent()->addChild(plate, 2);
}

// Returns false, moving nothing, when no board is under review or no mistake lies that way. From
// position 9, with mistakes at moves 3, 8 and 15, forward shows position 16 and backward position
// 4.
bool PlayingScene::stepToMistake(int direction) {
    if (!engineReview_ || reviewPly_ < 0) return false;
    // Every marked move; a player trying again goes on to the next mistake or blunder.
    bool trying = engineReview_->tryState != EngineReview::Try::None;
    std::vector<int> mistakes =
        movesOfClass(engineReview_->review, trying ? MoveClass::Mistake : MoveClass::Inaccuracy);
    // Position reviewPly_ shows move reviewPly_ - 1 played; the next mistake is a later move.
    int current = reviewPly_ - 1;
    // During a try the board stands before the move, at position tryMove. Counting from there
    // would find the same mistake again.
    if (trying) current = engineReview_->tryMove;
    int found = -1;
    // The list runs in game order: forward stops at the first later move, backward keeps
    // overwriting until the nearest earlier one remains.
    for (int move : mistakes) {
        if (direction > 0 && move > current) {
            found = move;
            break;
        }
        if (direction < 0 && move < current) found = move;
    }
    if (found < 0) return false;
    reviewPosition(found + 1);
    return true;
}

// Both keys are taken once anything is analysed, even when there is nowhere to go; before that
// they are left to other handlers.
bool PlayingScene::engineReviewKey(const engine::KeyPress& press) {
    if (!press.is("n") && !press.is("p")) return false;
    if (!engineReview_ || !engineReview_->analysed()) return false;
    if (!stepToMistake(press.is("n") ? 1 : -1))
        playObserver::get().reviewNote(*this, "No more mistakes");
    return true;
}

void PlayingScene::tryBetterMove() {
    if (!engineReview_ || reviewPly_ < 0) return;
    EngineReview& state = *engineReview_;
    // A try already on is started over with its own move; otherwise it is the move that led to the
    // position shown.
    int move = state.tryState != EngineReview::Try::None ? state.tryMove : reviewPly_ - 1;
    if (move < 0 || move >= static_cast<int>(state.review.moves.size())) return;
    if (!state.review.moves[static_cast<std::size_t>(move)].hasBetterMove) return;
    // A search still judging the former attempt must not deliver its result into the new one.
    state.judge.reset();
    state.tryState = EngineReview::Try::Waiting;
    state.tryMove = move;
    state.picked = -1;
    state.hasPlayed = false;
    state.hint = false;
    // The position numbered like the move is the one before it, where the player has to choose.
    // The try's state is set first, so that whatever is drawn sees it.
    reviewPosition(move);
    updateReviewPanel();
    bool team1 = state.review.moves[static_cast<std::size_t>(move)].team == TEAM_1;
    bool white = team1 == gameData_->getHumanColor();
    playObserver::get().reviewNote(
        *this, std::string("Find a better move for ") + (white ? "White" : "Black"));
}

// During a try every tap is taken, on the board or beside it; outside a try false leaves the tap
// to others.
bool PlayingScene::tapTrySquareAt(engine::Vec2 location) {
    if (!engineReview_ || engineReview_->tryState == EngineReview::Try::None) return false;
    for (int index = 0; index < 64; ++index) {
        engine::Vec2 centre = getPositionByIndex(index);
        if (std::fabs(centre.x - location.x) <= boardGeometry::kSquareWidth / 2 &&
            std::fabs(centre.y - location.y) <= boardGeometry::squareHeight() / 2)
            return tapTrySquare(index);
    }
    return true;  // beside the board: nothing
}

bool PlayingScene::tapTrySquare(int index) {
    if (!engineReview_ || engineReview_->tryState == EngineReview::Try::None) return false;
    // After a move has been played further taps are swallowed until the player tries again or
    // leaves.
    if (engineReview_->tryState != EngineReview::Try::Waiting) return true;
    EngineReview& state = *engineReview_;
    const DeepRoot& root = state.plan.positions[static_cast<std::size_t>(state.tryMove)].root;
    int8_t code = root.board.squares[index];
    bool mine = code != 0 && (root.team == TEAM_1 ? isTeam_1(code) : isTeam_2(code));
    // A tap on an own piece picks it up, even if another was picked before. With nothing picked, a
    // tap elsewhere leaves nothing picked. Only a picked piece and a target square go on to the
    // search for a legal move.
    if (mine || state.picked < 0) {
        state.picked = mine ? index : -1;
        drawReviewBoard();
        return true;
    }
    Move chosen{};
    bool found = false;
    for (const Move& legal : legalMovesOf(root)) {
        // A castling is the king's move to its square.
        castlingSquares::MoveSquares squares =
            castlingSquares::moveSquaresOf(legal, root.team == TEAM_2);
        if (squares.from == state.picked && squares.to == index) {
            chosen = legal;  // a pawn becomes a queen
            found = true;
            break;
        }
    }
    // An illegal target also puts the piece down, so the player picks again from the start.
    state.picked = -1;
    if (!found) {
        drawReviewBoard();
        return true;
    }
    CastlingRights kept = saveCastlingRights();
    state.playedSan = toSan(root, chosen, RankNames::Team1OnRank1);
    restoreCastlingRights(kept);
    state.played = chosen;
    state.hasPlayed = true;
    state.triedBoard = root.board;
    // executeMove works with the current castling rights, so those of the root position are set
    // for it and the kept ones restored after. The move is made on a copy; the plan's board stays
    // as it was.
    restoreCastlingRights(root.castling);
    executeMove(&state.triedBoard, &chosen, &root.previousMove);
    restoreCastlingRights(kept);
    const MoveReview& move = state.review.moves[static_cast<std::size_t>(state.tryMove)];
    // The line up to the try: for tryMove 7 the game's moves 0 to 6, then the chosen one as move
    // 7.
    std::vector<Move> moves(state.plan.moves.begin(), state.plan.moves.begin() + state.tryMove);
    moves.push_back(chosen);
    std::string error;
    // The engine's own move needs no search. The promotion kind is compared too, since the squares
    // alone do not tell which piece the pawn became.
    if (move.hasBetterMove && sameSquares(chosen, move.betterMove) &&
        promotionKind(&chosen) == promotionKind(&move.betterMove)) {
        state.tryState = EngineReview::Try::Praised;
    } else if (planAnalysis(state.plan.start, moves, &state.judgePlan, &error)) {
        // Positions 0 to tryMove are the game's own and bring their verdicts along, tryMove + 1 of
        // them; only the position after the try is new.
        std::vector<PositionVerdict> known(state.verdicts.begin(),
                                           state.verdicts.begin() + state.tryMove + 1);
        state.judge = std::make_unique<ReviewAnalysis>(state.judgePlan, known);
        state.tryState = EngineReview::Try::Judging;
        schedule([this](float elapsed) { stepEngineReview(elapsed); }, 0, kStepKey);
    } else {
        state.tryState = EngineReview::Try::Refused;
    }
    drawReviewBoard();
    markHistoryEntry(state.tryMove);
    updateReviewPanel();
    // A judged try is reported by stepEngineReview when its search ends; this one is settled
    // already.
    if (state.tryState == EngineReview::Try::Praised)
        playObserver::get().reviewNote(*this, state.panel->message());
    return true;
}

// Resets the state only and redraws nothing; endTry follows it with reviewPosition.
void PlayingScene::clearTry() {
    if (!engineReview_ || engineReview_->tryState == EngineReview::Try::None) return;
    EngineReview& state = *engineReview_;
    state.judge.reset();
    state.tryState = EngineReview::Try::None;
    state.tryMove = -1;
    state.picked = -1;
    state.hasPlayed = false;
    state.hint = false;
    // A full analysis running beside the try still needs the step.
    if (!state.analysis) unschedule(kStepKey);
}

void PlayingScene::endTry() {
    if (!engineReview_ || engineReview_->tryState == EngineReview::Try::None) return;
    // Read before clearTry sets it to -1; the move's own position, move + 1, is then shown again.
    int move = engineReview_->tryMove;
    clearTry();
    if (reviewPly_ >= 0) reviewPosition(move + 1);
}

// Here ply is a position: 1 is the one after the first move. Position 0 and moves without a class
// give an empty text.
std::string PlayingScene::moveReviewWords(int ply) const {
    if (!engineReview_ || ply <= 0 || ply > static_cast<int>(engineReview_->review.moves.size()))
        return "";
    const MoveReview& move = engineReview_->review.moves[static_cast<std::size_t>(ply - 1)];
    if (move.moveClass == MoveClass::None) return "";
    std::string words = capitalised(moveClassName(move.moveClass));
    if (move.hasBetterMove) words += ". Better was " + move.betterSan;
    return words;
}
