// The desktop host: an SDL2 window (resizable, portrait by default), mouse and touch input as
// touches, minimise/restore as background/foreground, closing as destruction, sound through
// SDL_mixer.
#pragma once

namespace engine {

class ApplicationDelegate;
struct HostOptions;

int runDesktopWindow(const HostOptions& options, ApplicationDelegate& delegate);

}  // namespace engine
