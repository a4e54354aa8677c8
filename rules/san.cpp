/*
 * Converts between moves and their written forms by way of the legal move list. A text is split
 * into constraints that pick from legalMovesOf: matchSan collects the fits, and fromSan accepts a
 * single one and then settles its promotion. toSan uses the same list to see which rivals a move
 * must be told apart from. The board overloads build a Position from the current castling flags
 * and pass it on, while the replay functions carry one Position forward with playMove.
 */
#include "rules/san.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "rules/attacks.h"
#include "rules/castling.h"
#include "rules/letters.h"
#include "rules/movegen.h"

namespace {

// The blank at index 0 keeps the letters in step with the piece kinds, which start at 1;
// parseSanParts searches the string for the reverse lookup.
const char kPieceLetters[] = " PRNBQK";  // indexed by kind

// Promotion is left out, so moves that differ in nothing else count as the same, both when toSan
// skips the move itself and when sanOfMoves tests legality.
bool sameMove(const Move& a, const Move& b) {
    return a.piece == b.piece && a.fromRow == b.fromRow && a.fromCol == b.fromCol &&
           a.toRow == b.toRow && a.toCol == b.toCol;
}

bool isPromotion(const Move& move) {
    // Castling is ruled out first because its toRow holds a wing mark instead of a row.
    return !isCastlingMove(&move) && isPromotionMove(move.piece, move.toRow);
}

// The promotion field of a move that becomes kind: 0 stands for a queen.
int8_t promotionField(int8_t kind) { return kind == QUEEN ? 0 : kind; }

char rankLetter(int row, RankNames ranks) {
    return static_cast<char>(ranks == RankNames::Team1OnRank1 ? '1' + row : '8' - row);
}

int rowOfRank(char rank, RankNames ranks) {
    if (rank < '1' || rank > '8') return -1;
    return ranks == RankNames::Team1OnRank1 ? rank - '1' : '8' - rank;
}

int columnOfFile(char file) {
    file = static_cast<char>(std::tolower(static_cast<unsigned char>(file)));
    return file >= 'a' && file <= 'h' ? file - 'a' : -1;
}

std::string squareName(int row, int column, RankNames ranks) {
    return std::string(1, static_cast<char>('a' + column)) + rankLetter(row, ranks);
}

// "+", "#" or nothing: what the move does to the other team.
std::string checkSign(const Position& position, const Move& move) {
    // Played on a copy, so the caller's position stays as it was. The check test comes first, so a
    // stalemating move gets no sign.
    Position after = position;
    playMove(&after, move);
    if (!inCheck(after)) return "";
    return legalMovesOf(after).empty() ? "#" : "+";
}

// The castling flags are read at the moment of the call, so they must already fit the board;
// previousMove is dereferenced and cannot be null.
Position positionOf(const Board* board, int team, const Move* previousMove) {
    return Position{*board, team, saveCastlingRights(), *previousMove};
}

// The parts of a SAN text other than castling.
struct SanParts {
    int kind = PAWN;
    int fromColumn = -1;  // -1 when not given
    int fromRow = -1;
    bool capture = false;
    int toRow = -1;
    int toColumn = -1;
    int8_t promotion = 0;
};

// Strips the text from both ends until the origin hints remain. "Nbxd7" gives up N as the kind, d7
// as the target and x as the capture, which leaves b as the origin file. When the result is false,
// parts may be partly filled.
bool parseSanParts(std::string text, RankNames ranks, SanParts* parts) {
    if (text.empty()) return false;
    // Capitals alone name a piece: "Bxc4" is a bishop's capture, "bxc4" one by a pawn on the
    // b-file.
    if (isOneOf(text[0], "KQRBN")) {
        parts->kind = static_cast<int>(std::string_view(kPieceLetters).find(text[0]));
        text.erase(0, 1);
    }
    // A promotion at the end: "=Q" or a bare "Q" after the rank.
    if (text.size() >= 3 && promotionKindOfLetter(text.back()) != 0 &&
        std::isupper(static_cast<unsigned char>(text.back()))) {
        parts->promotion = promotionKindOfLetter(text.back());
        text.pop_back();
        if (!text.empty() && text.back() == '=') text.pop_back();
    }
    // Without this check, size() - 2 below would wrap around on a shorter text, such as what is
    // left of a bare "N".
    if (text.size() < 2) return false;
    parts->toColumn = columnOfFile(text[text.size() - 2]);
    parts->toRow = rowOfRank(text.back(), ranks);
    if (parts->toColumn < 0 || parts->toRow < 0) return false;
    text.resize(text.size() - 2);
    if (!text.empty() && (text.back() == 'x' || text.back() == ':')) {
        parts->capture = true;
        text.pop_back();
    }
    // The file comes before the rank, and neither twice: "b1" is read, "1b" and "bb" are refused.
    for (char ch : text) {
        if (columnOfFile(ch) >= 0 && std::islower(static_cast<unsigned char>(ch)) &&
            parts->fromColumn < 0 && parts->fromRow < 0) {
            parts->fromColumn = columnOfFile(ch);
        } else if (rowOfRank(ch, ranks) >= 0 && parts->fromRow < 0) {
            parts->fromRow = rowOfRank(ch, ranks);
        } else {
            return false;
        }
    }
    return true;
}

bool matches(const Move& move, const Board* board, const SanParts& parts) {
    if (isCastlingMove(&move) || pieceKind(move.piece) != parts.kind) return false;
    if (move.toRow != parts.toRow || move.toCol != parts.toColumn) return false;
    if (parts.fromColumn >= 0 && move.fromCol != parts.fromColumn) return false;
    if (parts.fromRow >= 0 && move.fromRow != parts.fromRow) return false;
    // The column change stands for a pawn's capture, which covers en passant, where the target
    // square is empty. With Team 1 on rank 1, "exd5" and "ed5" both fit its pawn capturing from
    // e4, while "d5" fits a straight advance alone.
    if (parts.kind == PAWN) {
        bool diagonal = move.fromCol != move.toCol;
        // A pawn's capture names its file; a pawn without one moves straight on.
        if (diagonal != parts.capture && !(diagonal && parts.fromColumn >= 0)) return false;
    } else if (parts.capture && getPieceAt(board, move.toRow, move.toCol) == 0) {
        return false;
    }
    return true;
}

}  // namespace

int8_t promotionKindOfLetter(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'Q':
            return QUEEN;
        case 'R':
            return ROOK;
        case 'B':
            return BISHOP;
        case 'N':
            return KNIGHT;
        default:
            return 0;
    }
}

std::vector<Move> legalMovesOf(const Position& position) {
    std::vector<Move> moves;
    for (int index = 0; index < 64; ++index) {
        int8_t code = getPieceAt(&position.board, index);
        if (code == 0 || (position.team == TEAM_1 ? !isTeam_1(code) : !isTeam_2(code))) continue;
        // The moves are copied out of the square's set before destroyMoveSet releases it, so the
        // result does not depend on the set.
        MoveSet* set = legalMovesOfSquare(position, index);
        for (int i = 0; i < set->count; ++i) moves.push_back(*getMove(set, i));
        destroyMoveSet(set);
    }
    return moves;
}

std::vector<Move> legalMovesOf(const Board* board, int team, const Move* previousMove) {
    return legalMovesOf(positionOf(board, team, previousMove));
}

std::string toSan(const Position& position, const Move& move, RankNames ranks) {
    const Board* board = &position.board;
    std::string san;
    if (isCastlingMove(&move)) {
        san = move.toRow == KING_SIDE_MARK ? "O-O" : "O-O-O";
    } else {
        int kind = pieceKind(move.piece);
        bool capture = getPieceAt(board, move.toRow, move.toCol) != 0;
        if (kind == PAWN) {
            // The column change, not the target square, decides on the x, because an en passant
            // capture lands on an empty square.
            if (move.fromCol != move.toCol) san = std::string(1, 'a' + move.fromCol) + "x";
        } else {
            san = kPieceLetters[kind];
            bool sameColumn = false, sameRow = false, other = false;
            for (const Move& m : legalMovesOf(position)) {
                if (isCastlingMove(&m) || m.piece != move.piece || m.toRow != move.toRow ||
                    m.toCol != move.toCol || sameMove(m, move)) {
                    continue;
                }
                other = true;
                sameColumn = sameColumn || m.fromCol == move.fromCol;
                sameRow = sameRow || m.fromRow == move.fromRow;
            }
            // The file is preferred, the rank serves when a rival shares the file, and both are
            // written when rivals share the file and the row. With Team 1 on rank 1, knights on b1
            // and f3 give "Nbd2", and rooks on a1 and a5 give "R1a3".
            if (other && (!sameColumn || sameRow)) san += static_cast<char>('a' + move.fromCol);
            if (other && sameColumn) san += rankLetter(move.fromRow, ranks);
            if (capture) san += "x";
        }
        san += squareName(move.toRow, move.toCol, ranks);
        if (isPromotion(move)) {
            san += std::string("=") + kPieceLetters[promotionKind(&move)];
        }
    }
    return san + checkSign(position, move);
}

std::string toSan(const Board* board, int team, const Move* previousMove, const Move& move,
                  RankNames ranks) {
    return toSan(positionOf(board, team, previousMove), move, ranks);
}

SanMatches matchSan(const Position& position, const std::string& text, RankNames ranks) {
    const Board* board = &position.board;
    SanMatches out;
    std::string core = text;
    while (!core.empty() && isOneOf(core.back(), "+#!?")) core.pop_back();
    std::vector<Move> legal = legalMovesOf(position);
    int8_t castlingMark = 0;
    if (core == "O-O" || core == "0-0") castlingMark = KING_SIDE_MARK;
    if (core == "O-O-O" || core == "0-0-0") castlingMark = QUEEN_SIDE_MARK;
    if (castlingMark != 0) {
        out.readable = true;
        for (const Move& m : legal)
            if (isCastlingMove(&m) && m.toRow == castlingMark) out.moves.push_back(m);
        return out;
    }
    SanParts parts;
    if (!parseSanParts(core, ranks, &parts)) return out;
    out.readable = true;
    out.kind = parts.kind;
    // Squares are numbered row by row: "e4" is row 3, column 4 with Team1OnRank1, so 3 * 8 + 4 =
    // 28; with Team1OnRank8 it is row 4, so 36.
    out.to = parts.toRow * 8 + parts.toColumn;
    out.promotion = parts.promotion;
    for (const Move& m : legal)
        if (matches(m, board, parts)) out.moves.push_back(m);
    return out;
}

SanMatches matchSan(const Board* board, int team, const Move* previousMove, const std::string& text,
                    RankNames ranks) {
    return matchSan(positionOf(board, team, previousMove), text, ranks);
}

bool fromSan(const Position& position, const std::string& text, RankNames ranks, Move* move) {
    SanMatches found = matchSan(position, text, ranks);
    // The output is written after both tests, so a failure leaves move as it was.
    if (found.moves.size() != 1) return false;
    const Move& only = found.moves.front();
    // A promotion names its piece; nothing else may.
    if (!isCastlingMove(&only) && isPromotion(only) != (found.promotion != 0)) return false;
    *move = only;
    // Stores the piece the text asked for: "e8=N" writes KNIGHT, "e8=Q" writes 0.
    if (!isCastlingMove(&only)) move->promotion = promotionField(found.promotion);
    return true;
}

bool fromSan(const Board* board, int team, const Move* previousMove, const std::string& text,
             RankNames ranks, Move* move) {
    return fromSan(positionOf(board, team, previousMove), text, ranks, move);
}

bool fromCoordinates(const Position& position, const std::string& text, Move* move) {
    const Board* board = &position.board;
    int team = position.team;
    if (text.size() != 4 && text.size() != 5) return false;
    // Rows are read with Team 1 on rank 1; this form takes no RankNames.
    int fromColumn = columnOfFile(text[0]), fromRow = rowOfRank(text[1], RankNames::Team1OnRank1);
    int toColumn = columnOfFile(text[2]), toRow = rowOfRank(text[3], RankNames::Team1OnRank1);
    if (fromColumn < 0 || fromRow < 0 || toColumn < 0 || toRow < 0) return false;
    int8_t promotion = 0;
    if (text.size() == 5 && (promotion = promotionKindOfLetter(text[4])) == 0) return false;
    int8_t piece = getPieceAt(board, fromRow, fromColumn);
    // A step that wingOfKingStep marks is looked up among the castlings alone, so it fails when
    // that castling is not legal. A piece of the other team gets no mark.
    int8_t castlingMark = isTeam_2(piece) != (team != TEAM_1)
                              ? 0
                              : castlingSquares::wingOfKingStep(piece, fromRow * 8 + fromColumn,
                                                                toRow * 8 + toColumn);
    for (const Move& m : legalMovesOf(position)) {
        bool same = castlingMark != 0
                        ? isCastlingMove(&m) && m.toRow == castlingMark
                        : !isCastlingMove(&m) && m.fromRow == fromRow && m.fromCol == fromColumn &&
                              m.toRow == toRow && m.toCol == toColumn;
        if (!same) continue;
        if (promotion != 0 && !isPromotion(m)) return false;
        *move = m;
        // Unlike SAN, this form may leave the piece out: "E7E8" stores 0, which is a queen, where
        // fromSan refuses a bare "e8".
        move->promotion = promotionField(promotion);
        return true;
    }
    return false;
}

bool fromCoordinates(const Board* board, int team, const Move* previousMove,
                     const std::string& text, Move* move) {
    return fromCoordinates(positionOf(board, team, previousMove), text, move);
}

bool sanOfMoves(const FenPosition& start, const std::vector<Move>& moves, RankNames ranks,
                std::vector<std::string>* san) {
    Position position = start;
    for (const Move& move : moves) {
        bool legal = false;
        for (const Move& m : legalMovesOf(position)) legal = legal || sameMove(m, move);
        if (!legal) return false;
        // toSan needs the position before the move, so it comes ahead of playMove.
        san->push_back(toSan(position, move, ranks));
        playMove(&position, move);
    }
    return true;
}

bool movesOfSan(const FenPosition& start, const std::vector<std::string>& san, RankNames ranks,
                std::vector<Move>* played, Board* end, std::string* error) {
    Position position = start;
    bool ok = true;
    for (std::size_t i = 0; i < san.size(); ++i) {
        Move move{};
        if (!fromSan(position, san[i], ranks, &move)) {
            *error =
                "\"" + san[i] + "\" (half-move " + std::to_string(i + 1) + ") is not a legal move";
            ok = false;
            break;
        }
        played->push_back(move);
        playMove(&position, move);
    }
    // Also written after a failure, when it holds the board after the last move that could be
    // replayed, or the start board if there was none.
    if (end != nullptr) *end = position.board;
    return ok;
}
