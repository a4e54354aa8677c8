// The script driver: one command a line, '#' starts a comment.
//   tap X Y | down X Y | move X Y | up X Y | cancel X Y   (design coordinates, origin lower left)
//   wait SECONDS | shot FILE.png | dump FILE | dump - | background | foreground
//   key NAME (`key Left`, `key Return`, `key ctrl+z`, see engine/keys.h)
//   wheel X Y STEPS (at a design point; positive steps roll up, away from the user)
// A line that cannot be read stops the run: "FILE:LINE: message" on stderr and status 2.
#pragma once

#include <iosfwd>
#include <string>

#include "engine/keys.h"
#include "engine/touch.h"

namespace engine {

class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    virtual void touch(TouchPhase phase, float x, float y) = 0;
    // By default straight to the runtime.
    virtual void key(const KeyPress& press);
    virtual void wheel(float x, float y, float up);
    virtual void wait(double seconds) = 0;
    virtual bool shot(const std::string& file) = 0;
    virtual std::string dump() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // True once the program asked to end; the script stops there.
    virtual bool ended() = 0;
};

// Runs the script file; returns 0, 2 for a line it cannot read (or an unreadable file),
// 1 when a command fails (a shot or dump that cannot be written).
int runScriptFile(const std::string& path, ScriptTarget& target);
int runScript(std::istream& in, const std::string& name, ScriptTarget& target);

}  // namespace engine
