// chess-console match: games of a deep level against a UCI engine (Debian's stockfish), from a
// fixed book of balanced openings, colours alternating. One line per game on standard output.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rules/deep/levels.h"
#include "rules/draws.h"
#include "rules/fast/movegen.h"
#include "tools/chess_console/commands.h"

namespace {

// Balanced openings, each played once with either colour.
const char* const BOOK[] = {
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
    "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6",
    "e2e4 c7c5 g1f3 b8c6 d2d4 c5d4 f3d4 g8f6",
    "e2e4 e7e6 d2d4 d7d5 b1c3 g8f6",
    "e2e4 c7c6 d2d4 d7d5 e4e5 c8f5",
    "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6",
    "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6",
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4",
    "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6",
    "c2c4 e7e5 b1c3 g8f6 g1f3 b8c6",
    "g1f3 d7d5 g2g3 g8f6 f1g2 e7e6",
    "e2e4 e7e5 g1f3 g8f6 f3e5 d7d6 e5f3 f6e4",
    "e2e4 d7d6 d2d4 g8f6 b1c3 g7g6",
    "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6",
    "e2e4 c7c5 b1c3 b8c6 g2g3 g7g6",
    "d2d4 d7d5 g1f3 g8f6 c1f4 e7e6 e2e3 c7c5",
    "e2e4 e7e5 g1f3 b8c6 d2d4 e5d4 f3d4 g8f6",
    "c2c4 c7c5 g1f3 g8f6 b1c3 b8c6",
    "d2d4 f7f5 g2g3 g8f6 f1g2 g7g6",
};
constexpr int BOOK_SIZE = sizeof BOOK / sizeof BOOK[0];
// Counts the half-moves played after the opening; a game that reaches it is scored as a draw.
constexpr int MAX_PLIES = 400;

// Owns a child process and the two pipes joined to its standard input and output. Call start once
// and go on only if it returns true: send and waitFor use the streams without checking them.
class UciEngine {
  public:
    // True means that the process and its streams exist, not that the program ran. A path that
    // can't be executed ends the child, and the caller notices when waitFor("uciok") comes back
    // empty.
    bool start(const std::string& path) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            // The child must drop its copy of the writing end of its own input; while that copy is
            // open it would never see end of file when the parent closes the pipe.
            close(toChild[1]);
            close(fromChild[0]);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the flushing of the stdio buffers copied
            // from the parent, which could print their contents twice.
            _exit(127);
        }
        // The parent gives up the child's ends. If it kept the writing end of fromChild, fgets
        // would block for ever after the engine died instead of reporting end of file.
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
        return in_ && out_;
    }
    ~UciEngine() {
        // Asks the engine to quit and closes its input before waiting, as waitpid blocks until the
        // child has ended; the wait also keeps it from staying behind as a zombie.
        if (in_) {
            send("quit");
            std::fclose(in_);
        }
        if (out_) std::fclose(out_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    void send(const std::string& line) {
        std::fprintf(in_, "%s\n", line.c_str());
        // A stream on a pipe is fully buffered, so without the flush the command could stay here
        // while waitFor waits for its answer.
        std::fflush(in_);
    }
    // The first line that starts with `prefix`, or "" when the engine went away.
    std::string waitFor(const std::string& prefix) {
        char buffer[8192];
        while (std::fgets(buffer, sizeof buffer, out_)) {
            std::string line(buffer);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            // Lines before the wanted one, such as search information, are read and dropped.
            if (line.compare(0, prefix.size(), prefix) == 0) return line;
        }
        return "";
    }

  private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

// Squares count along the rows from a1 = 0: square 12 has column 12 % 8 = 4 and row 12 / 8 = 1,
// which gives "e2".
std::string squareText(int square) {
    return std::string(1, static_cast<char>('a' + square % 8)) +
           static_cast<char>('1' + square / 8);
}

std::string uciText(const FastMove& m) {
    std::string text = squareText(m.from) + squareText(m.to);
    // Squares 56 to 63 are the last row and 0 to 7 the first. A pawn can't reach its own back row,
    // so the side need not be tested.
    if (m.kind == PAWN && (m.to >= 56 || m.to < 8)) text += 'q';
    return text;
}

// A set bit in lost becomes true in the matching field, so true here stands for a castling that is
// gone.
CastlingRights unpack(uint8_t lost) {
    return CastlingRights{(lost & LOST_TEAM_1_KING_SIDE) != 0, (lost & LOST_TEAM_1_QUEEN_SIDE) != 0,
                          (lost & LOST_TEAM_2_KING_SIDE) != 0,
                          (lost & LOST_TEAM_2_QUEEN_SIDE) != 0};
}

// A game in progress: the position together with the history that the draw rules, the deep search
// and the opponent need. The second play method updates all the members together; changing one
// alone would make them disagree.
struct Game {
    FastPosition position;
    Move previous{0, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, EMPTY_MOVE_MARK, 0};
    std::vector<uint64_t> keys;  // every position so far, the current one last
    // Half-moves since the last capture or pawn move.
    int quiet = 0;
    // The whole game in UCI text with single spaces between moves, ready to follow "position
    // startpos moves".
    std::string moves;

    // The starting position gets a key too, so a later return to it counts as a repetition.
    Game() {
        Board* start = buildNewBoard();
        loadFastPosition(&position, start, FAST_TEAM_1, 0, &previous);
        destroyBoard(start);
        keys.push_back(currentKey());
    }

    int team() const { return teamOfFastSide(position.side); }

    // The key covers the side to move, the castling state and the previous move besides the board,
    // so position and previous must both be up to date before the call.
    uint64_t currentKey() const {
        Board board;
        writeBoard(position, &board);
        return deepPositionKey(board, team(), unpack(position.castlingLost), previous);
    }

    // The generator may offer moves that leave the own king in check. Each candidate is therefore
    // tried on a copy and kept only if the resulting position is legal for the side that moved.
    std::vector<FastMove> legalMoves() const {
        FastMoveList list;
        generateCandidates(position, &list);
        std::vector<FastMove> legal;
        for (int i = 0; i < list.count; ++i) {
            FastPosition after;
            applyMove(position, list.moves[i], &after);
            if (isLegalAfter(after.sets, position.side, list.moves[i]))
                legal.push_back(list.moves[i]);
        }
        return legal;
    }

    // Plays a move given as UCI text; false when it is not legal here.
    bool play(const std::string& text) {
        for (const FastMove& m : legalMoves()) {
            std::string mine = uciText(m);
            // Only the from and to squares are compared. The list writes a promotion with q, so
            // "e7e8n" still finds its move and the fifth letter is handed on separately.
            if (mine.compare(0, 4, text, 0, 4) != 0) continue;
            play(m, text.size() > 4 ? text[4] : 'q');
            return true;
        }
        return false;
    }

    // Doesn't test legality: m must come from legalMoves for the current position. The promotion
    // letter is ignored unless a pawn reaches the last row.
    void play(const FastMove& m, char promotion) {
        int side = position.side;
        FastPosition after;
        applyMove(position, m, &after);
        bool promoted = m.kind == PAWN && (m.to >= 56 || m.to < 8);
        std::string text = uciText(m);
        if (promoted && promotion != 'q') {
            // The game's own rules promote to a queen; the opponent may choose otherwise.
            int kind = promotion == 'r' ? ROOK : promotion == 'b' ? BISHOP : KNIGHT;
            // applyMove has already put a queen on the square. The first toggle removes its bit
            // and the second sets the chosen piece's; the squares array is changed as well so that
            // both views of the board agree.
            after.sets.byKind[side][QUEEN] ^= squareBit(m.to);
            after.sets.byKind[side][kind] ^= squareBit(m.to);
            after.squares[m.to] = codeOf(side, kind);
            text.back() = promotion;
        }
        quiet = (m.kind == PAWN || m.captured) ? 0 : quiet + 1;
        // Uses the side saved at the top, because position.side belongs to the other player once
        // the new position is stored.
        previous = toMove(m, side);
        position = after;
        // Comes after position and previous are replaced, which keeps the current position's key
        // last.
        keys.push_back(currentKey());
        moves += (moves.empty() ? "" : " ") + text;
    }

    DeepRoot root() const {
        DeepRoot r;
        writeBoard(position, &r.board);
        r.team = team();
        r.castling = unpack(position.castlingLost);
        r.previousMove = previous;
        r.quietHalfMoves = quiet;
        // Passes the positions since the last capture or pawn move, without the current one; older
        // ones can't occur again. With 10 keys and quiet 3 these are indexes 6, 7 and 8, while 9
        // is the current position.
        r.earlierKeys.assign(keys.end() - 1 - quiet, keys.end() - 1);
        return r;
    }

    // Counts the current position itself, so the result is at least 1 and 3 means its third
    // occurrence.
    int repetitions() const {
        int count = 0;
        for (uint64_t key : keys) count += key == keys.back();
        return count;
    }
};

// Leaves the score out, since a searched move and a generated one can differ there and still be
// the same move.
bool sameMove(const Move& a, const Move& b) {
    return a.piece == b.piece && a.fromRow == b.fromRow && a.fromCol == b.fromCol &&
           a.toRow == b.toRow && a.toCol == b.toCol;
}

// Plays one game; returns the score of the deep level (1, 0.5, 0) and the reason.
double playGame(UciEngine& opponent, int level, int movetime, const char* opening, bool deepIsTeam1,
                std::string* reason, int* plies) {
    Game game;
    std::istringstream book(opening);
    std::string text;
    // Book moves go through play like any others, so they enter the keys, the quiet count and the
    // text sent to the opponent, but not the ply count.
    while (book >> text) {
        if (!game.play(text)) {
            *reason = "bad-book-move";
            return -1;
        }
    }
    opponent.send("ucinewgame");
    // The readyok answer shows that the engine has finished preparing for the new game before the
    // first search is asked for.
    opponent.send("isready");
    opponent.waitFor("readyok");
    // The end of the game is tested before each move, with missing legal moves first, so a mate
    // given on the hundredth quiet half-move counts as a win and not as a draw.
    for (*plies = 0; *plies < MAX_PLIES; ++*plies) {
        std::vector<FastMove> legal = game.legalMoves();
        bool deepToMove = (game.team() == TEAM_1) == deepIsTeam1;
        if (legal.empty()) {
            if (!sideInCheck(game.position.sets, game.position.side)) {
                *reason = "stalemate";
                return 0.5;
            }
            *reason = "checkmate";
            // The side to move is the one that is mated.
            return deepToMove ? 0 : 1;
        }
        if (game.quiet >= 100) {
            *reason = "fifty-move";
            return 0.5;
        }
        if (game.repetitions() >= 3) {
            *reason = "repetition";
            return 0.5;
        }
        Board board;
        writeBoard(game.position, &board);
        if (isInsufficientMaterial(&board)) {
            *reason = "insufficient";
            return 0.5;
        }
        if (deepToMove) {
            DeepResult result = deepBestMove(game.root(), deepTimedLimits(level, -1));
            bool played = false;
            // The search returns a Move while the game plays FastMoves, so the result is looked up
            // among the legal ones. One that isn't found stops the game with -1 instead of
            // corrupting the position.
            for (const FastMove& m : legal) {
                if (sameMove(toMove(m, game.position.side), result.move)) {
                    game.play(m, 'q');
                    played = true;
                    break;
                }
            }
            if (!played) {
                *reason = "engine-illegal-move";
                return -1;
            }
        } else {
            // The full move list is sent every time, so the opponent also knows the earlier
            // positions and can judge repetitions.
            opponent.send("position startpos moves " + game.moves);
            opponent.send("go movetime " + std::to_string(movetime));
            std::string best = opponent.waitFor("bestmove ");
            // The prefix is 9 characters long. In "bestmove e2e4 ponder e7e5" the next space is at
            // 13, so 13 - 9 = 4 characters are taken; without a ponder move the count is huge and
            // substr stops at the end of the line.
            std::string move = best.empty() ? "" : best.substr(9, best.find(' ', 9) - 9);
            if (move.empty() || !game.play(move)) {
                *reason = "opponent-failed:" + move;
                return -1;
            }
        }
    }
    *reason = "ply-limit";
    return 0.5;
}

}  // namespace

int runMatch(const ConsoleOptions& options) {
    // Writing to an engine that has died would otherwise kill this process. With the signal
    // ignored the write just fails, and the next waitFor returns an empty string that is reported.
    signal(SIGPIPE, SIG_IGN);
    UciEngine opponent;
    if (!opponent.start(options.opponent)) {
        std::fprintf(stderr, "chess-console: cannot start %s\n", options.opponent.c_str());
        return 2;
    }
    opponent.send("uci");
    if (opponent.waitFor("uciok").empty()) {
        std::fprintf(stderr, "chess-console: %s does not speak UCI\n", options.opponent.c_str());
        return 2;
    }
    opponent.send("setoption name Threads value 1");
    opponent.send("setoption name Hash value 16");
    // With 0 neither option is sent and the opponent plays at full strength.
    if (options.elo > 0) {
        opponent.send("setoption name UCI_LimitStrength value true");
        opponent.send("setoption name UCI_Elo value " + std::to_string(options.elo));
    }
    for (int g = options.first; g < options.first + options.games; ++g) {
        // Two games in a row share an opening with the colours swapped: games 0 and 1 use entry 0,
        // and with 20 entries games 40 and 41 return to it. An odd --first begins with the second
        // game of a pair.
        const char* opening = BOOK[(g / 2) % BOOK_SIZE];
        bool deepIsTeam1 = g % 2 == 0;
        std::string reason;
        int plies = 0;
        double score = playGame(opponent, options.level, options.movetime, opening, deepIsTeam1,
                                &reason, &plies);
        // A negative score marks a game that could not be finished, and it ends the whole match
        // with status 1.
        if (score < 0) {
            std::fprintf(stderr, "chess-console: game %d stopped: %s\n", g, reason.c_str());
            return 1;
        }
        std::printf("game %d level %d elo %d colour %s score %.1f %s plies %d\n", g, options.level,
                    options.elo, deepIsTeam1 ? "white" : "black", score, reason.c_str(), plies);
        // Lets each result appear at once even when the output goes to a file or a pipe.
        std::fflush(stdout);
    }
    return 0;
}
