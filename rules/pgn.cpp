/*
 * Turns a game into PGN text and reads the first game of such a text back into tags, bare SAN
 * moves and a result. The writer puts the tags first and then packs moves, notes and result into
 * wrapped lines. The reader is one loop over an index that picks, by the current character, what
 * to skip and what to keep, with small helpers that strip a token down to its move. Both work on
 * strings alone and check no move for legality.
 */
#include "rules/pgn.h"

#include <cctype>
#include <cstddef>

const char* const kBlackFirstStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";

namespace {

constexpr std::size_t kLineWidth = 79;

// A quote or backslash gets a backslash in front, which readTag takes off again: a"b is written as
// "a\"b".
std::string quoted(const std::string& value) {
    std::string text = "\"";
    for (char ch : value) {
        if (ch == '"' || ch == '\\') text += '\\';
        // Tag values are one line.
        text += (ch == '\n' || ch == '\r') ? ' ' : ch;
    }
    return text + "\"";
}

bool isResult(const std::string& token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool fail(std::string* error, const std::string& reason) {
    *error = "invalid PGN: " + reason;
    return false;
}

// A tag pair "[Name "value"]" starting at text[i] (the '['); i ends after the ']'.
bool readTag(const std::string& text, std::size_t& i, PgnTag* tag, std::string* error) {
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        tag->name += text[i++];
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (tag->name.empty() || i >= text.size() || text[i] != '"') return fail(error, "bad tag");
    for (++i; i < text.size() && text[i] != '"'; ++i) {
        // The backslash is dropped and the character behind it taken as it stands, so an escaped
        // quote does not end the value.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        // Tag values are one line, as the writer writes them.
        tag->value += (text[i] == '\n' || text[i] == '\r') ? ' ' : text[i];
    }
    if (i >= text.size()) return fail(error, "tag " + tag->name + " does not end");
    ++i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size() || text[i] != ']')
        return fail(error, "tag " + tag->name + " does not end");
    ++i;
    return true;
}

// The SAN left when a move number ("12.", "12...") is taken off the front; empty when the
// token is only a number.
std::string withoutMoveNumber(const std::string& token) {
    std::size_t i = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
    // Digits are a move number only with a dot behind them: "12...e5" gives "e5", while "0-0"
    // keeps its zero.
    if (i == 0 || i >= token.size() || token[i] != '.') return token;
    while (i < token.size() && token[i] == '.') ++i;
    return token.substr(i);
}

// A glyph written onto a move: only '!' and '?'.
bool isGlyph(const std::string& text) {
    return !text.empty() && text.find_first_not_of("!?") == std::string::npos;
}

std::string withoutGlyph(const std::string& san) {
    std::size_t end = san.find_last_not_of("!?");
    return end == std::string::npos ? "" : san.substr(0, end + 1);
}

}  // namespace

std::string writePgn(const std::vector<PgnTag>& tags, const std::vector<std::string>& sanMoves,
                     bool blackMovesFirst, const std::string& result) {
    return writePgn(tags, sanMoves, blackMovesFirst, result, {});
}

std::string writePgn(const std::vector<PgnTag>& tags, const std::vector<std::string>& sanMoves,
                     bool blackMovesFirst, const std::string& result,
                     const std::vector<PgnMoveNote>& notes) {
    std::string text;
    for (const PgnTag& tag : tags) text += "[" + tag.name + " " + quoted(tag.value) + "]\n";
    text += "\n";
    std::string line;
    // A word is never split. It joins the line when line, space and word fit in 79 characters,
    // else it starts the next one; a longer word gets a line to itself.
    auto put = [&](const std::string& word) {
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            text += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    };
    // Even plies are White's. With Black first the count starts at 1, so the first number is 1 / 2
    // + 1 = 1 ("1... e5") and the next move, ply 2, is written with "2.".
    int ply = blackMovesFirst ? 1 : 0;
    bool afterComment = false;
    for (std::size_t i = 0; i < sanMoves.size(); ++i, ++ply) {
        int number = ply / 2 + 1;
        const PgnMoveNote* note = i < notes.size() ? &notes[i] : nullptr;
        std::string move = sanMoves[i] + (note ? note->glyph : "");
        if (ply % 2 == 0) {
            // Number and move go in as one word, so that a line break cannot part them.
            put(std::to_string(number) + ". " + move);
        } else if (i == 0 || afterComment) {
            put(std::to_string(number) + "... " + move);
        } else {
            put(move);
        }
        afterComment = note && !note->comment.empty();
        if (afterComment) put("{" + note->comment + "}");
    }
    put(result);
    // The last line is still in the buffer, since put moves a line to the text only when the next
    // word does not fit.
    return text + line + "\n";
}

// Tags and moves are appended to what the vectors already hold, and those read before a failure
// stay in them.
bool readPgn(const std::string& text, std::vector<PgnTag>* tags, std::vector<std::string>* sanMoves,
             std::string* result, std::string* error) {
    *result = "*";
    std::size_t i = 0;
    int variationDepth = 0;
    bool movesStarted = false;
    while (i < text.size()) {
        char ch = text[i];
        if (std::isspace(static_cast<unsigned char>(ch))) {
            ++i;
        } else if (ch == '[' && !movesStarted && variationDepth == 0) {
            PgnTag tag;
            if (!readTag(text, i, &tag, error)) return false;
            tags->push_back(tag);
        } else if (ch == '{') {
            // Brace comments do not nest: the first closing brace ends one.
            std::size_t end = text.find('}', i);
            if (end == std::string::npos) return fail(error, "a comment does not end");
            i = end + 1;
        } else if (ch == ';' || (ch == '%' && (i == 0 || text[i - 1] == '\n'))) {
            std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (ch == '(') {
            ++variationDepth;
            ++i;
        } else if (ch == ')') {
            if (variationDepth == 0) return fail(error, "a variation ends that never began");
            --variationDepth;
            ++i;
        } else {
            std::size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
                   std::string("{}();[").find(text[i]) == std::string::npos) {
                ++i;
            }
            std::string token = text.substr(start, i - start);
            // An empty token means that ch is a delimiter no branch above takes, such as a stray
            // '}' or a '[' once the moves have begun. Without this return the index would stand
            // still and the loop never end.
            if (token.empty()) return fail(error, std::string("unexpected '") + ch + "'");
            movesStarted = true;
            // A result inside a variation is dropped here too, so it cannot end the game.
            if (variationDepth > 0 || token[0] == '$' || isGlyph(token)) continue;
            // The game ends at its result, and text behind it stays unread.
            if (isResult(token)) {
                *result = token;
                return true;
            }
            std::string san = withoutGlyph(withoutMoveNumber(token));
            if (!san.empty()) sanMoves->push_back(san);
        }
    }
    if (variationDepth > 0) return fail(error, "a variation does not end");
    return true;
}
