#include <cstddef>
#include <cstdio>

#include "engine/log.h"
#include "engine/persistent_store.h"
#include "rules/execute.h"
#include "rules/fen.h"
#include "rules/movegen.h"
#include "state/game_data.h"
#include "state/game_history.h"
#include "state/new_game_keys.h"

namespace {

const char* const kKeyHaveSaveGame = "HAVE_SAVE_GAME";
const char* const kKeySaveChessBroad = "SAVE_CHESS_BROAD";
const char* const kKeySaveMoveUndo = "SAVE_MOVE_UNDO";
const char* const kKeySaveTurn = "SAVE_TURN";
const char* const kKeySaveTime1 = "SAVE_TIME_1";
const char* const kKeySaveTime2 = "SAVE_TIME_2";
// Seconds added after each move; a game saved before there were increments has none.
const char* const kKeySaveIncrement = "SAVE_INCREMENT";
// The game's time limit in minutes (-1 none): a game resumed after the setup screen chose
// another one keeps its own. A game saved before it has the limit the setup screen holds.
const char* const kKeySaveTimeLimit = "SAVE_TIME_LIMIT";

const int kTextOffset = 33;
const std::size_t kRecordLength = kRecordTextLength;
const std::size_t kBoardLength = 64;

// The store, told that each mode's saved-game keys are one unit: another copy of the game on the
// same store never leaves a board of one game with the records or clocks of another.
// The groups are named once; the store (which tests may replace) is told on each use.
engine::PersistentStore& savedGameStore() {
    static const std::vector<std::vector<std::string>> groups = [] {
        std::vector<std::vector<std::string>> modes;
        for (const char* suffix : {"", "_AI"}) {
            std::vector<std::string> keys;
            for (const char* key :
                 {kKeyHaveSaveGame, kKeySaveChessBroad, kKeySaveMoveUndo, kKeySaveTurn,
                  kKeySaveTime1, kKeySaveTime2, kKeySaveIncrement, kKeySaveTimeLimit})
                keys.push_back(std::string(key) + suffix);
            modes.push_back(keys);
        }
        return modes;
    }();
    engine::PersistentStore& store = engine::PersistentStore::shared();
    for (const std::vector<std::string>& keys : groups) store.groupKeys(keys);
    return store;
}

char toText(int8_t value) { return static_cast<char>(value + kTextOffset); }

// Any byte gives some code, even a damaged one (a space gives -1), so what is read must be checked
// before use.
int8_t fromText(char c) { return static_cast<int8_t>(static_cast<unsigned char>(c) - kTextOffset); }

bool isSquareCode(int8_t code) { return code == EMPTY_SQUARE || isPieceCode(code); }

// The board of a saved game: exactly 64 characters, each an empty square or a piece.
bool readBoardText(const std::string& text, Board* board) {
    if (text.size() != kBoardLength) return false;
    for (std::size_t i = 0; i < kBoardLength; ++i) {
        int8_t code = fromText(text[i]);
        // Squares before the bad one are already written by now, so the board may be used only
        // when the result is true.
        if (!isSquareCode(code)) return false;
        board->squares[i] = code;
    }
    return true;
}

// The records of a saved game; a trailing group of fewer than six characters is ignored.
// False, with nothing left in records, when any record is not one the writer produces.
bool readUndoText(const std::string& text, std::vector<MoveUndo*>& records) {
    std::string_view all(text);
    for (std::size_t k = 0; k < text.size() / kRecordLength; ++k) {
        MoveUndo record;
        if (!readRecordText(all.substr(k * kRecordLength, kRecordLength), record)) {
            for (MoveUndo* kept : records) delete kept;
            records.clear();
            return false;
        }
        records.push_back(new MoveUndo(record));
    }
    return true;
}

}  // namespace

void GameData::makeUndoPoint(const int& fromRow, const int& fromCol, const int& toRow,
                             const int& toCol, const int& promotion) {
    // Both pieces are read from the board, so this has to run before the move is executed;
    // afterwards the origin square no longer shows what moved.
    int8_t moved = getPieceAt(chessBroad_, fromRow, fromCol);
    // A choice counts only for a pawn that really reaches the last row. Anything else, a queen
    // included, is stored as 0.
    bool chosen = promotion >= ROOK && promotion <= BISHOP && isPromotionMove(moved, toRow);
    auto* record = new MoveUndo{moved,
                                static_cast<int8_t>(fromRow),
                                static_cast<int8_t>(fromCol),
                                getPieceAt(chessBroad_, toRow, toCol),
                                static_cast<int8_t>(toRow),
                                static_cast<int8_t>(toCol),
                                static_cast<int8_t>(chosen ? promotion : 0)};
    pushBackUndo(record);
}

// Takes ownership: popBackUndo or deleteData deletes the record, so it must come from new and be
// held by no other owner.
void GameData::pushBackUndo(MoveUndo* record) { vectorMoveUndo_.push_back(record); }

void GameData::popBackUndo() {
    if (vectorMoveUndo_.empty()) return;
    delete vectorMoveUndo_.back();
    vectorMoveUndo_.pop_back();
    if (!matchFollows_ || match_.plies() != static_cast<int>(vectorMoveUndo_.size()) + 1) return;
    // Taking a move back leaves the clocks as they stand.
    const int64_t team1Ms = clock().remainingMs(false), team2Ms = clock().remainingMs(true);
    match_.undo();
    clock().set(false, team1Ms);
    clock().set(true, team2Ms);
}

std::string GameData::convertMoveUndoToString(const MoveUndo* record) {
    return textOfRecord(*record);
}

MoveUndo* GameData::convertStringToMoveUndo(std::string text) {
    if (text.size() < kRecordLength) return nullptr;
    return new MoveUndo(recordOfText(text));
}

// Both values are derived from the records alone, so the records must already be in their final
// state when this is called.
void GameData::rebuildGameHistoryState() {
    restoreCastlingRights(castlingRightsAfter(vectorMoveUndo_));
    Move last = lastMoveOf(vectorMoveUndo_);
    destroyMove(prevMove_);
    // The derived move is a local variable; prevMove_ needs its own allocated copy, because
    // deleteData destroys it later.
    prevMove_ = cloneMove(&last);
}

std::string GameData::savedGameKey(const char* key) const {
    return gameMode_ == gameModes::kAgainstComputer ? std::string(key) + "_AI" : std::string(key);
}

void GameData::saveGame() {
    engine::PersistentStore& store = savedGameStore();
    store.setBool(savedGameKey(kKeyHaveSaveGame), true);
    saveChessBroad();
    saveMoveUndo();
    saveTurn();
    saveTime();
    // Flushed once, after the flag and the data it vouches for have been set.
    store.flush();
}

void GameData::saveChessBroad() {
    std::string text(kBoardLength, ' ');
    // Needs a board, so a game must have been set up by init.
    for (std::size_t i = 0; i < kBoardLength; ++i) text[i] = toText(chessBroad_->squares[i]);
    savedGameStore().setString(savedGameKey(kKeySaveChessBroad), text);
}

void GameData::saveMoveUndo() {
    std::string text;
    for (const MoveUndo* record : vectorMoveUndo_) text += convertMoveUndoToString(record);
    savedGameStore().setString(savedGameKey(kKeySaveMoveUndo), text);
}

void GameData::saveTurn() { savedGameStore().setBool(savedGameKey(kKeySaveTurn), turn_); }

void GameData::saveTime() {
    engine::PersistentStore& store = savedGameStore();
    store.setInt(savedGameKey(kKeySaveTime1), getTimePlayer1());
    store.setInt(savedGameKey(kKeySaveTime2), getTimePlayer2());
    store.setInt(savedGameKey(kKeySaveIncrement), getIncrementSeconds());
    store.setInt(savedGameKey(kKeySaveTimeLimit), timeLimit_);
}

bool GameData::checkGameSaved() const {
    return savedGameStore().getBool(savedGameKey(kKeyHaveSaveGame), false);
}

// Clears only the flag. The board, records and clocks stay in the store until the next save of
// this mode overwrites them.
void GameData::unsaveGame() {
    engine::PersistentStore& store = savedGameStore();
    store.setBool(savedGameKey(kKeyHaveSaveGame), false);
    store.flush();
}

bool GameData::checkGameResumable() {
    // Keeps the flag and the data checked after it from coming out of two different saves.
    engine::HeldReads held(savedGameStore());
    if (!checkGameSaved()) return false;
    std::string fault = savedGameFault();
    if (fault.empty()) return true;
    engine::log("warning: saved game not resumed: %s", fault.c_str());
    unsaveGame();
    return false;
}

bool GameData::loadGame() {
    // Checked and restored from one version of the store.
    engine::HeldReads held(savedGameStore());
    if (!checkGameResumable()) return false;
    loadChessBroad();
    loadMoveUndo();
    loadTime();
    loadTurn();
    rebuildMatch();
    rebuildGameHistoryState();
    unsaveGame();
    return true;
}

void GameData::rebuildMatch() {
    // The saved game was checked as it was read: every record a legal move in turn.
    const int64_t team1Ms = clock().remainingMs(false), team2Ms = clock().remainingMs(true);
    std::vector<Move> moves;
    moves.reserve(vectorMoveUndo_.size());
    for (std::size_t ply = 0; ply < vectorMoveUndo_.size(); ++ply)
        moves.push_back(moveOfRecord(*vectorMoveUndo_[ply], teamOfPly(static_cast<int>(ply))));
    match_ = Match(matchSetup());
    match_.playKnownMoves(moves);
    matchFollows_ = true;
    clock().set(false, team1Ms);
    clock().set(true, team2Ms);
}

std::string GameData::savedGameFault() const {
    engine::PersistentStore& store = savedGameStore();
    engine::HeldReads held(store);
    Board saved;
    if (!readBoardText(store.getString(savedGameKey(kKeySaveChessBroad), ""), &saved)) {
        return "the board is not 64 squares of pieces";
    }
    std::vector<MoveUndo*> records;
    if (!readUndoText(store.getString(savedGameKey(kKeySaveMoveUndo), ""), records)) {
        return "a move record is damaged";
    }
    const int team1Moves = static_cast<int>((records.size() + 1) / 2);
    const int team2Moves = static_cast<int>(records.size() / 2);
    std::string fault = replayedGameFault(records, saved);
    for (MoveUndo* record : records) delete record;
    if (!fault.empty()) return fault;

    // Either no limit (the clocks are negative, or 0 from a limit of 0) or both clocks running
    // within the longest limit and what the increment added after each side's moves: a clock
    // at 0 has already lost.
    const int increment = store.getInt(savedGameKey(kKeySaveIncrement), 0);
    bool offeredIncrement = false;
    for (int seconds : newGameKeys::kIncrements) offeredIncrement |= increment == seconds;
    if (!offeredIncrement) return "the increment is not one the setup screen offers";
    int time1 = store.getInt(savedGameKey(kKeySaveTime1), getTimePlayer1());
    int time2 = store.getInt(savedGameKey(kKeySaveTime2), getTimePlayer2());
    const int longest = newGameKeys::kLongestTimeLimit * 60;
    bool noLimit = time1 <= 0 && time2 <= 0;
    bool running = time1 >= 1 && time1 <= longest + increment * team1Moves && time2 >= 1 &&
                   time2 <= longest + increment * team2Moves;
    if (!noLimit && !running) return "the clocks are not within 0 and 60 minutes and increments";
    return "";
}

std::string GameData::replayedGameFault(const std::vector<MoveUndo*>& records,
                                        const Board& saved) const {
    Board replayed;
    if (!replayUndoRecords(records, &replayed))
        return "the moves are not a game from the starting position";
    for (std::size_t i = 0; i < kBoardLength; ++i) {
        if (replayed.squares[i] != saved.squares[i]) return "the board does not follow the moves";
    }
    bool team2ToMove = records.size() % 2 == 1;
    if (savedGameStore().getBool(savedGameKey(kKeySaveTurn), turn_) != team2ToMove) {
        return "the side to move does not follow the moves";
    }
    // A game that ended in mate or stalemate is not resumed as running.
    Position end{replayed, teamSelector(team2ToMove), castlingRightsAfter(records),
                 lastMoveOf(records)};
    MoveSet* moves = legalMoves(end, 1);
    bool over = moves->count == 0;
    destroyMoveSet(moves);
    if (over) return "the game is over: the side to move has no legal move";
    return "";
}

void GameData::loadChessBroad() {
    std::string text = savedGameStore().getString(savedGameKey(kKeySaveChessBroad), "");
    Board saved;
    // Read into a local board first, so unreadable text leaves the game's board untouched.
    if (readBoardText(text, &saved)) cloneBoard(&saved, chessBroad_);
}

void GameData::loadMoveUndo() {
    std::vector<MoveUndo*> records;
    if (!readUndoText(savedGameStore().getString(savedGameKey(kKeySaveMoveUndo), ""), records)) {
        return;
    }
    // The records pass to vectorMoveUndo_, behind any already there.
    for (MoveUndo* record : records) pushBackUndo(record);
}

void GameData::loadTime() {
    engine::PersistentStore& store = savedGameStore();
    const int increment = store.getInt(savedGameKey(kKeySaveIncrement), 0);
    int limit = store.getInt(savedGameKey(kKeySaveTimeLimit), timeLimit_);
    bool offered = false;
    for (int minutes : newGameKeys::kTimeLimits) offered = offered || limit == minutes;
    timeLimit_ = offered ? limit : -1;
    incrementSeconds_ = timeLimit_ > 0 ? increment : 0;
    // The model takes them as it is rebuilt from the records.
    match_ = Match(matchSetup());
    setTimePlayer1(store.getInt(savedGameKey(kKeySaveTime1), getTimePlayer1()));
    setTimePlayer2(store.getInt(savedGameKey(kKeySaveTime2), getTimePlayer2()));
}

void GameData::loadTurn() { turn_ = savedGameStore().getBool(savedGameKey(kKeySaveTurn), turn_); }
