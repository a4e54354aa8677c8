// One line to the program's log (stderr), printf style; a newline is added.
#pragma once

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests may watch the lines as well; an empty function stops watching.
void setLogWatcher(std::function<void(const std::string&)> watcher);

}  // namespace engine
