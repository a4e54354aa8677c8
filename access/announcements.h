// What the accessible layer has to say, in order: moves, check, hint, undo, results and the move
// box's replies. The browser's live region reads them out; tests read them too.
#pragma once

#include <string>
#include <vector>

namespace announcements {

void say(const std::string& text);
// Everything said since the last take, oldest first; the queue is then empty.
std::vector<std::string> take();
void clear();

}  // namespace announcements
