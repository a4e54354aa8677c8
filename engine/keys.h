// Key presses as the engine hands them on: a key name and the modifiers held. Every host and the
// script driver (`key ctrl+z`) feed the same presses. Names: letters "a".."z", digits "0".."9",
// "Left", "Right", "Up", "Down", "Return", "Escape", "Space", "Tab", "Backspace", "Delete",
// "Home", "End", "PageUp", "PageDown", "F1".."F12".
#pragma once

#include <functional>
#include <string>

namespace engine {

enum KeyModifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

struct KeyPress {
    std::string name;
    unsigned modifiers = 0;
    bool is(const char* key, unsigned mods = 0) const { return name == key && modifiers == mods; }
};

// The key's own name for any spelling ("return", "ESCAPE", "Z" -> "z"); empty when unknown.
std::string keyName(const std::string& text);
// "ctrl+z", "Shift+Left", "Return": modifiers (ctrl, shift, alt, meta) and one key joined by '+'.
// False, with a message, when the text names no key or an unknown modifier.
bool parseKeyPress(const std::string& text, KeyPress& out, std::string& error);
// "ctrl+z" back from a press.
std::string keyPressText(const KeyPress& press);

// A node's key handler: offered each press, topmost visible node first; true keeps it from the
// nodes below.
struct KeyListener {
    std::function<bool(const KeyPress&)> onKey;
    bool enabled = true;
};

}  // namespace engine
