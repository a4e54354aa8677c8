/*
 * Holds the game in play and the player's settings. init reads the settings from the store, checks
 * them and builds a new game; saveSettings writes settings back, and deleteData frees the game.
 * The rules' state lives in match_, and showMatchPosition copies it into the board and previous
 * move that the getters hand out. The board, the previous move and the move queue are raw pointers
 * owned here, replaced by init and freed by deleteData.
 */
#include "state/game_data.h"

#include <climits>
#include <ctime>

#include "engine/persistent_store.h"
#include "rules/deep/levels.h"
#include "rules/execute.h"
#include "rules/search.h"
#include "state/new_game_keys.h"

namespace {

const char* const kKeyTheme = "KEY_THEME";

const int kDefaultLevel = 1;
const int kDefaultTheme = 7;
const int kNoTimeLimit = -1;

}  // namespace

GameData::GameData() {
    // No limit is -1 minute, so both clocks start at -60 seconds, a negative reading.
    setTimePlayer1(kNoTimeLimit * 60);
    setTimePlayer2(kNoTimeLimit * 60);
    for (const settingsToggles::Row& row : settingsToggles::kRows)
        toggles_[row.toggle] = row.defaultOn;
}

GameData::~GameData() {
    // deleteData leaves level, colour, theme and toggles alone, so they can still be saved after
    // it.
    deleteData();
    saveSettings();
}

Board* GameData::getChessBroad() const { return chessBroad_; }
// Stores the pointer and frees nothing; deleteData later destroys the board held then. The board
// now comes from outside match_, so match_ no longer counts as following it.
void GameData::setChessBroad(Board* board) {
    chessBroad_ = board;
    matchFollows_ = false;
}
Move** GameData::getMoveQueue() const { return moveQueue_; }
void GameData::setMoveQueue(Move** queue) { moveQueue_ = queue; }
Move* GameData::getPrevMove() const { return prevMove_; }
void GameData::setPrevMove(Move* move) { prevMove_ = move; }
// The vector is a copy but its pointers are shared: the records die in deleteData, whatever copies
// are still held.
std::vector<MoveUndo*> GameData::getVectorMoveUndo() const { return vectorMoveUndo_; }
void GameData::setVectorMoveUndo(const std::vector<MoveUndo*>& records) {
    vectorMoveUndo_ = records;
}
int GameData::getQueueIndex() const { return queueIndex_; }
void GameData::setQueueIndex(int index) { queueIndex_ = index; }
int GameData::getQueueFull() const { return queueFull_; }
void GameData::setQueueFull(int full) { queueFull_ = full; }
int GameData::getLevel() const { return level_; }
void GameData::setLevel(int level) { level_ = level; }
int GameData::getThemeIndex() const { return themeIndex_; }
void GameData::setThemeIndex(int themeIndex) { themeIndex_ = themeIndex; }
// The division drops the fraction: 59,999 ms reads as 59 seconds.
int GameData::getTimePlayer1() const { return static_cast<int>(clock().remainingMs(false) / 1000); }
// int64_t{1000} widens the product, which would overflow a 32-bit int from 2,147,484 seconds on.
void GameData::setTimePlayer1(int seconds) { clock().set(false, seconds * int64_t{1000}); }
int GameData::getTimePlayer2() const { return static_cast<int>(clock().remainingMs(true) / 1000); }
void GameData::setTimePlayer2(int seconds) { clock().set(true, seconds * int64_t{1000}); }
bool GameData::getTurn() const { return turn_; }
void GameData::setTurn(bool turn) { turn_ = turn; }
bool GameData::getHumanColor() const { return humanColor_; }
void GameData::setHumanColor(bool humanColor) { humanColor_ = humanColor; }
bool GameData::getHighlightLegalMoves() const { return getToggle(settingsToggles::kLegalMoves); }
void GameData::setHighlightLegalMoves(bool on) { setToggle(settingsToggles::kLegalMoves, on); }
bool GameData::getHighlightLastMove() const { return getToggle(settingsToggles::kLastMove); }
void GameData::setHighlightLastMove(bool on) { setToggle(settingsToggles::kLastMove, on); }
bool GameData::getCoordinates() const { return getToggle(settingsToggles::kCoordinates); }
void GameData::setCoordinates(bool on) { setToggle(settingsToggles::kCoordinates, on); }
engine::Node* GameData::getmpPlayingScene() const { return mpPlayingScene_; }
void GameData::setmpPlayingScene(engine::Node* scene) { mpPlayingScene_ = scene; }
int GameData::getGameMode() const { return gameMode_; }
void GameData::setGameMode(int mode) { gameMode_ = mode; }
bool GameData::getChoosePromotion() const { return getToggle(settingsToggles::kChoosePromotion); }
void GameData::setChoosePromotion(bool on) { setToggle(settingsToggles::kChoosePromotion, on); }
bool GameData::getStandardNotation() const { return getToggle(settingsToggles::kStandardNotation); }
void GameData::setStandardNotation(bool on) { setToggle(settingsToggles::kStandardNotation, on); }

void GameData::init() {
    // A board means that an earlier game is still held, so init can be called again for a new
    // game.
    if (chessBroad_ != nullptr) deleteData();
    // The seed counts whole seconds, so two calls within the same second start the same sequence.
    do_srand48(static_cast<long>(std::time(nullptr)));

    engine::PersistentStore& store = engine::PersistentStore::shared();
    int timeLimit = store.getInt(newGameKeys::kTimeLimit, kNoTimeLimit);
    // Only a limit the setup screen offers runs the clocks: 0 would lose after one second.
    bool offered = false;
    for (int minutes : newGameKeys::kTimeLimits) offered = offered || timeLimit == minutes;
    if (!offered) timeLimit = kNoTimeLimit;
    timeLimit_ = timeLimit;
    int increment = store.getInt(newGameKeys::kIncrement, 0);
    bool offeredIncrement = false;
    for (int seconds : newGameKeys::kIncrements) offeredIncrement |= increment == seconds;
    // An increment needs a running clock: a stored 5 without a time limit becomes 0.
    incrementSeconds_ = offeredIncrement && timeLimit > 0 ? increment : 0;

    level_ = store.getInt(newGameKeys::kDifficulty, kDefaultLevel);
    if (level_ < 1 || level_ > HIGHEST_LEVEL) level_ = kDefaultLevel;
    humanColor_ = store.getBool(newGameKeys::kColor, true);
    // matchSetup reads the level, colour, limit and increment, so all four must be settled before
    // this line. The clocks are set after it because a new Match brings its own readings.
    match_ = Match(matchSetup());
    matchFollows_ = true;
    setTimePlayer1(timeLimit * 60);
    setTimePlayer2(timeLimit * 60);
    for (const settingsToggles::Row& row : settingsToggles::kRows) {
        // Rows with another keeper are not read here and stay as they are in toggles_.
        if (row.keeper == settingsToggles::Keeper::GameData)
            toggles_[row.toggle] = store.getBool(row.storeKey, row.defaultOn);
    }
    themeIndex_ = store.getInt(kKeyTheme, kDefaultTheme);
    if (themeIndex_ < 1 || themeIndex_ > 11) themeIndex_ = kDefaultTheme;

    turn_ = false;
    prevMove_ = newMove();
    chessBroad_ = buildNewBoard();
    // Fills the board and the previous move just made; it skips a null pointer, so both must exist
    // by now.
    showMatchPosition();
    queueIndex_ = 0;
    queueFull_ = 0;
    // The trailing () sets every slot to null, so deleteData, which walks the whole array, meets
    // no stray pointers.
    moveQueue_ = new Move*[kMoveQueueSize]();
}

MatchSetup GameData::matchSetup() const {
    MatchSetup setup;
    // Level 0 marks a game without the computer. Likewise the -1 of no limit becomes 0 minutes and
    // 0 ms, while 5 minutes with an increment of 3 gives 5 and 3000.
    setup.level = gameMode_ == gameModes::kAgainstComputer ? level_ : 0;
    setup.humanWhite = humanColor_;
    setup.timeLimitMinutes = timeLimit_ > 0 ? timeLimit_ : 0;
    setup.incrementMs = timeLimit_ > 0 ? incrementSeconds_ * int64_t{1000} : 0;
    return setup;
}

void GameData::showMatchPosition() {
    const MatchPosition& position = match_.position();
    // Assigns into the existing objects, so pointers handed out earlier stay valid and show the
    // new position.
    if (chessBroad_ != nullptr) *chessBroad_ = position.board;
    if (prevMove_ != nullptr) *prevMove_ = position.previousMove;
    // For the board functions that read the process-wide flags.
    restoreCastlingRights(position.castling);
}

// Each pointer is set to null once its object is freed, so a second call, as from the destructor,
// does not free it again.
void GameData::deleteData() {
    destroyBoard(chessBroad_);
    chessBroad_ = nullptr;
    if (moveQueue_ != nullptr) {
        // Walks all kMoveQueueSize slots whatever queueFull_ says, so a queue given to
        // setMoveQueue must have that many and come from new[].
        for (int i = 0; i < kMoveQueueSize; ++i) destroyMove(moveQueue_[i]);
        delete[] moveQueue_;
        moveQueue_ = nullptr;
    }
    destroyMove(prevMove_);
    prevMove_ = nullptr;
    for (MoveUndo* record : vectorMoveUndo_) delete record;
    vectorMoveUndo_.clear();
    // The clocks keep their readings until the next game sets them.
    const MatchClock clocks = clock();
    match_ = Match();
    clock() = clocks;
    replayNotes_.clear();
}

// The time limit and increment are not written here, although init reads them.
void GameData::saveSettings() {
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setInt(newGameKeys::kDifficulty, level_);
    store.setBool(newGameKeys::kColor, humanColor_);
    store.setInt(kKeyTheme, themeIndex_);
    for (const settingsToggles::Row& row : settingsToggles::kRows) {
        // Another keeper's rows are skipped, so its stored values are not overwritten with the
        // copies held here.
        if (row.keeper == settingsToggles::Keeper::GameData)
            store.setBool(row.storeKey, toggles_[row.toggle]);
    }
    store.flush();
}
