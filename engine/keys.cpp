/*
 * Turns the text of a key press into one fixed form and back, so that different spellings compare
 * equal. parseKeyPress splits the text at '+', reads the parts before the last as modifiers and
 * passes the last one to keyName. keyPressText goes the other way and writes the modifiers in a
 * fixed order. An empty name is how keyName tells its caller that it knows no such key.
 */
#include "engine/keys.h"

#include <cctype>
#include <vector>

namespace engine {

namespace {

const char* const kNamedKeys[] = {"Left",   "Right", "Up",     "Down",      "Return",
                                  "Escape", "Space", "Tab",    "Backspace", "Delete",
                                  "Home",   "End",   "PageUp", "PageDown"};

// tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes, hence
// the cast.
std::string lower(const std::string& s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string keyName(const std::string& text) {
    if (text.size() == 1) {
        unsigned char c = static_cast<unsigned char>(text[0]);
        if (std::isalpha(c)) return std::string(1, static_cast<char>(std::tolower(c)));
        if (std::isdigit(c)) return text;
        return "";
    }
    std::string l = lower(text);
    if (l == "enter") return "Return";
    if (l == "esc") return "Escape";
    for (const char* k : kNamedKeys)
        if (lower(k) == l) return k;
    // "f12" gives n = 12 and so "F12"; "f0", "f01" and "f13" fail the last test and fall through
    // to the empty result.
    if (l.size() >= 2 && l.size() <= 3 && l[0] == 'f') {
        int n = 0;
        for (std::size_t i = 1; i < l.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(l[i]))) return "";
            n = n * 10 + (l[i] - '0');
        }
        if (n >= 1 && n <= 12 && l[1] != '0') return "F" + std::to_string(n);
    }
    return "";
}

bool parseKeyPress(const std::string& text, KeyPress& out, std::string& error) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '+' && !part.empty()) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // Pushed even when empty, so parts.back() exists for any text: "" and "ctrl+" both end as an
    // unknown key.
    parts.push_back(part);
    KeyPress press;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string m = lower(parts[i]);
        if (m == "ctrl" || m == "control")
            press.modifiers |= kCtrl;
        else if (m == "shift")
            press.modifiers |= kShift;
        else if (m == "alt")
            press.modifiers |= kAlt;
        else if (m == "meta" || m == "super" || m == "cmd")
            press.modifiers |= kMeta;
        else {
            error = "unknown modifier '" + parts[i] + "' (ctrl, shift, alt, meta)";
            return false;
        }
    }
    press.name = keyName(parts.back());
    if (press.name.empty()) {
        error = "unknown key '" + parts.back() +
                "' (a letter, a digit, Left, Right, Up, Down, Return, Escape, Space, Tab, "
                "Backspace, Delete, Home, End, PageUp, PageDown, F1 to F12)";
        return false;
    }
    // out is written only on success; a failed parse leaves the caller's press as it was.
    out = press;
    return true;
}

std::string keyPressText(const KeyPress& press) {
    std::string s;
    if (press.modifiers & kCtrl) s += "ctrl+";
    if (press.modifiers & kShift) s += "shift+";
    if (press.modifiers & kAlt) s += "alt+";
    if (press.modifiers & kMeta) s += "meta+";
    return s + press.name;
}

}  // namespace engine
