/*
 * Turns the words after the command name into a ConsoleOptions, checking each value as it is read.
 * parseOptions goes from left to right: it asks whether the command allows the name, then sets a
 * switch or hands the next word to the check for its kind. The first bad word ends the reading
 * with a message, and fields set before it keep their new values, so the struct is only of use
 * after success. A repeated option overwrites the earlier one. Whether a needed option is missing
 * is left to the caller.
 */
#include "tools/chess_console/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "rules/deep/levels.h"
#include "rules/letters.h"

namespace {

// A whole-string decimal integer within [low, high].
bool parseInteger(const std::string& text, long low, long high, long* value) {
    // Both cases would slip past strtol: it skips leading blanks, and for an empty text it stops
    // at the start, which is also the end, and gives 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an old error would make a good
    // number fail.
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing text: "12x" stops at the x, one short of the end. On any
    // refusal value keeps what it had.
    if (errno != 0 || end != text.c_str() + text.size() || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

// Squares count from A1 = 0 along the rank, then up: E2 is 1 * 8 + 4 = 12 and H8 is 63. The file
// letter may be in either case. A refused text leaves index alone.
bool parseSquare(const std::string& text, int* index) {
    if (text.size() != 2) return false;
    // toupper is undefined for negative values, hence the step through unsigned char.
    char file = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    char rank = text[1];
    if (file < 'A' || file > 'H' || rank < '1' || rank > '8') return false;
    *index = (rank - '1') * 8 + (file - 'A');
    return true;
}

// Always false, so a caller can set the reason and return in one statement.
bool fail(std::string* error, const std::string& reason) {
    *error = reason;
    return false;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& allowed, ConsoleOptions* options,
                  std::string* error) {
    for (size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        // The prefix test must come first: substr(2) throws on a name shorter than two characters,
        // and such a name has already failed the comparison.
        if (name.compare(0, 2, "--") != 0 ||
            std::find(allowed.begin(), allowed.end(), name.substr(2)) == allowed.end()) {
            return fail(error, "unknown option \"" + name + "\"");
        }
        if (name == "--all-promotions" || name == "--each" || name == "--batch" ||
            name == "--annotate") {
            (name == "--each"       ? options->each
             : name == "--batch"    ? options->batch
             : name == "--annotate" ? options->annotate
                                    : options->allPromotions) = true;
            // A switch uses one word while the loop steps by two. At i = 0 the unsigned index
            // wraps to its largest value and the step brings it to 1, which is well defined.
            --i;
            continue;
        }
        if (i + 1 >= arguments.size()) return fail(error, "option " + name + " needs a value");
        // The next word is the value whatever it looks like, which is what lets --seed -5 work.
        const std::string& value = arguments[i + 1];
        long number = 0;
        if (name == "--fen") {
            if (!parseFen(value, &options->position, error)) return false;
            // The text is kept beside the position because it also shows that a FEN was given,
            // which the position alone cannot tell.
            options->fenText = value;
        } else if (name == "--level") {
            // Only a command that takes --nodes knows the deep levels.
            bool deepLevels = std::find(allowed.begin(), allowed.end(), "nodes") != allowed.end();
            // So eval --level 4 is refused while best --level 4 passes.
            if (!parseInteger(value, 1, deepLevels ? HIGHEST_LEVEL : 3, &number)) {
                return fail(error, deepLevels ? "level must be 1 to 5" : "level must be 1, 2 or 3");
            }
            options->level = static_cast<int>(number);
        } else if (name == "--depth") {
            if (!parseInteger(value, 0, 8, &number)) return fail(error, "depth must be 0 to 8");
            options->depth = static_cast<int>(number);
        } else if (name == "--square") {
            if (!parseSquare(value, &options->squareIndex)) {
                return fail(error, "square must be a name from A1 to H8");
            }
        } else if (name == "--seed") {
            // The lowest value is written as a subtraction because 2147483648 does not fit a
            // 32-bit long before the minus is applied.
            if (!parseInteger(value, -2147483647L - 1, 2147483647L, &number)) {
                return fail(error, "seed must be a 32-bit integer");
            }
            options->seed = number;
            // Zero is a valid seed, so a flag has to tell a given seed from the default.
            options->seedGiven = true;
        } else if (name == "--nodes") {
            // Starts at 1 because 0 in the field means not given.
            if (!parseInteger(value, 1, 1000000000L, &number)) {
                return fail(error, "nodes must be 1 to 1000000000");
            }
            options->nodes = number;
        } else if (name == "--elo") {
            if (!parseInteger(value, 0, 4000, &number)) return fail(error, "elo must be 0 to 4000");
            options->elo = static_cast<int>(number);
        } else if (name == "--games") {
            if (!parseInteger(value, 1, 100000, &number))
                return fail(error, "games must be 1 to 100000");
            options->games = static_cast<int>(number);
        } else if (name == "--first") {
            if (!parseInteger(value, 0, 100000, &number))
                return fail(error, "first must be 0 to 100000");
            options->first = static_cast<int>(number);
        } else if (name == "--movetime") {
            if (!parseInteger(value, 1, 600000, &number)) {
                return fail(error, "movetime must be 1 to 600000 milliseconds");
            }
            options->movetime = static_cast<int>(number);
        } else if (name == "--opponent") {
            options->opponent = value;
        } else if (name == "--max-plies") {
            if (!parseInteger(value, 0, 100000, &number)) {
                return fail(error, "max-plies must be 0 to 100000");
            }
            options->maxPlies = static_cast<int>(number);
        } else if (name == "--moves") {
            // Only the form of the names is checked here; whether a move is legal depends on the
            // position and is found out when it is played.
            if (!parseMoveList(value, &options->moves)) {
                return fail(error, "moves must be from-to names like G1F3, separated by commas");
            }
        } else if (name == "--pgn") {
            // An empty pgnFile stands for standard input, so an empty name has to be refused here
            // or it would be taken for that.
            if (value.empty()) return fail(error, "pgn must name a file, or - for standard input");
            options->pgnFile = value;
        } else if (name == "--store") {
            if (value.empty()) return fail(error, "store must name a file");
            options->storeFile = value;
        } else if (name == "--colour") {
            if (value != "white" && value != "black") {
                return fail(error, "colour must be white or black");
            }
            options->team1White = value == "white";
        } else if (name == "--service" || name == "--record" || name == "--account" ||
                   name == "--session") {
            // Empty is the mark for not given in all four fields.
            if (value.empty()) return fail(error, name.substr(2) + " needs a value");
            (name == "--service"   ? options->service
             : name == "--record"  ? options->recordFile
             : name == "--account" ? options->accountFile
                                   : options->session) = value;
        } else if (name == "--mode") {
            if (!parseInteger(value, 2, 3, &number)) return fail(error, "mode must be 2 or 3");
            options->mode = static_cast<int>(number);
        }
    }
    // An allowed name with no branch above also ends here, its value dropped, so a new option
    // needs a branch as well as a place in the command's list.
    return true;
}

// Gives the names in upper case, each four or five characters long with valid squares, which lets
// statusesOf index them without checks. On failure the names before the bad one stay in moves.
bool parseMoveList(const std::string& text, std::vector<std::string>* moves) {
    moves->clear();
    // Without this the loop would see one empty name and refuse it.
    if (text.empty()) return true;
    size_t start = 0;
    // Equality counts too: after "G1F3," start is 5, the length of the text, and the empty name
    // found there makes a trailing comma an error.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string name = text.substr(start, comma == std::string::npos ? comma : comma - start);
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        int square = 0;
        bool promotionFits = name.size() == 4 || (name.size() == 5 && isOneOf(name[4], "QRBN"));
        // square only receives the result; the calls matter for whether the names are valid.
        if (!promotionFits || !parseSquare(name.substr(0, 2), &square) ||
            !parseSquare(name.substr(2, 2), &square)) {
            return false;
        }
        moves->push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}
