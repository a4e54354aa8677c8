#include "engine/desktop_host.h"

#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/application.h"
#include "engine/canvas.h"
#include "engine/headless_host.h"
#include "engine/log.h"
#include "engine/mixer_sound_player.h"
#include "engine/painter.h"
#include "engine/recording_sound_player.h"
#include "engine/runtime.h"
#include "engine/scaled_pictures.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/sdl_drawing.h"
#include "engine/system_opener.h"
#include "engine/texture.h"
#include "engine/tree_dump.h"

namespace engine {

namespace {

// A frame's clock advances by the wall clock's time since the last frame, but by no more than
// this after a stall (a long search, a dragged window): time is lost rather than replayed as a
// burst of moves.
constexpr double kLongestStep = 0.25;
// With nothing to do the loop still wakes this often (child processes to reap).
constexpr double kIdleWake = 0.5;
// A resize settles this long before the screen is laid out again; a refused one is retried.
constexpr double kShapeSettle = 0.3;
constexpr double kShapeRetry = 0.5;

// Counts from an arbitrary start, so only differences between two calls mean anything.
double seconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

// Letters come out in lower case whatever Shift does, since the modifiers travel separately.
// Keypad digits share the names of the main row. An empty name means that the key is not passed
// on.
std::string keyNameOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return std::string(1, static_cast<char>('1' + (k - SDLK_KP_1)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(1 + (k - SDLK_F1));
    switch (k) {
        // SDL numbers the keypad 0 after the keypad 9, so the range above cannot cover it.
        case SDLK_KP_0:
            return "0";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_SPACE:
            return "Space";
        case SDLK_TAB:
            return "Tab";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_HOME:
            return "Home";
        case SDLK_END:
            return "End";
        case SDLK_PAGEUP:
            return "PageUp";
        case SDLK_PAGEDOWN:
            return "PageDown";
        default:
            return "";
    }
}

// Each KMOD mask holds the left and the right key, so either one sets the flag.
unsigned modifiersOf(Uint16 mod) {
    unsigned m = 0;
    if (mod & KMOD_SHIFT) m |= kShift;
    if (mod & KMOD_CTRL) m |= kCtrl;
    if (mod & KMOD_ALT) m |= kAlt;
    if (mod & KMOD_GUI) m |= kMeta;
    return m;
}

class WindowHost : public HostServices, public ScriptTarget {
  public:
    WindowHost(SDL_Window* window, ApplicationDelegate& delegate)
        : window_(window), delegate_(delegate), canvas_(1, 1) {
        // Tries a renderer tied to the screen refresh, then one without that, then a software one.
        // When all fail, renderer_ stays null and frames go through the canvas.
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(renderer_, &info) == 0) renderer_name_ = info.name;
        }
        syncSize();
        last_ = seconds();
    }
    ~WindowHost() override {
        // Waits for openers that are still running, so closing can take as long as they do.
        reapChildren(true);
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
            forgetRendererTextures();
        }
    }

    // Runs until the program ends, the window closes or `duration` seconds of wall clock pass.
    void loop(double duration = -1) {
        double start = seconds();
        while (!quit_ && !runtime().isEnded()) {
            double now = seconds();
            if (duration >= 0 && now - start >= duration) break;
            double interval = runtime().getFrameInterval();
            // The loop reads this as seconds to wait after last_: 0 asks for a frame now, and a
            // negative value means that nothing is waiting.
            double due = runtime().secondsUntilDue();
            double deadline;
            if (dirty_ || due == 0)
                deadline = last_ + interval;
            else if (due > 0)
                deadline = last_ + std::max(due, interval);
            else
                deadline = now + kIdleWake;
            if (shapeDue_ >= 0) deadline = std::min(deadline, std::max(now, shapeDue_));
            if (duration >= 0) deadline = std::min(deadline, start + duration);
            // Time slept on purpose is not a stall: a timer 2 seconds away raises the limit to 2,
            // so the step that reaches it is not cut to kLongestStep.
            double longest = std::max(kLongestStep, deadline - last_);
            SDL_Event e;
            // Rounded up, because a remainder of 0.3 ms would become 0 and the loop would spin
            // without sleeping until the deadline.
            int ms = static_cast<int>(std::ceil(std::max(0.0, deadline - now) * 1000));
            bool got =
                ms > 0 ? SDL_WaitEventTimeout(&e, std::min(ms, 500)) != 0 : SDL_PollEvent(&e) != 0;
            if (got) {
                // While frames are already wanted, the input simply goes into the next one.
                if (!dirty_ && due != 0) {
                    // Timers catch up to the moment of the input before it is handled, so that
                    // what it starts begins from now.
                    now = seconds();
                    // This step draws nothing. Handling the event normally sets dirty_, and the
                    // frame follows one interval later.
                    step(std::min(now - last_, longest));
                    last_ = now;
                }
                handle(e);
                while (SDL_PollEvent(&e)) handle(e);
            }
            if (shapeDue_ >= 0 && seconds() >= shapeDue_) settleShape();
            reapChildren(false);
            if (stopSignal()) quit_ = true;  // SIGHUP or SIGTERM: as if the window were closed
            if (quit_) break;
            now = seconds();
            // Half a millisecond of tolerance keeps a slightly early wake from costing another
            // round of sleep.
            bool time = now >= last_ + interval - 0.0005;
            // `due` was read before the sleep and counts from the last_ of that moment. If neither
            // test holds, last_ stays, so the idle time is still handed to a later step.
            bool work = dirty_ || due == 0 || (due > 0 && now >= last_ + due - 0.0005);
            if (time && work) {
                step(std::min(now - last_, longest));
                last_ = now;
                // Cleared only after the step, so changes made during it are covered by the frame
                // presented next.
                dirty_ = false;
                present();
            }
        }
    }

    bool closed() const { return quit_; }

    // HostServices
    void openUrl(const std::string& url) override {
        pid_t pid = startSystemOpener(url);
        // The process id is kept so that reapChildren() can collect the process when it ends.
        if (pid > 0) children_.push_back(pid);
    }
    bool writeScreenshot(const std::string& path) override {
        // Screenshots come from the software canvas, as headless ones do.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        canvas_.resize(w, h);
        // Without this, an unchanged display list would make paint() skip the drawing. Its result
        // is not needed here, since save() fails by itself when there is no surface.
        canvas_.invalidate();
        canvas_.paint(runtime().getRunningScene(), runtime().getView());
        return canvas_.save(path);
    }
    void setClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    std::string getClipboardText() override {
        // SDL hands over a copy that must go back through SDL_free, so the text is moved into a
        // string first.
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }

    // ScriptTarget: the same commands as headless, shown in the window at real speed.
    void touch(TouchPhase phase, float x, float y) override {
        // Script positions go to the runtime as they are, while mouse positions are first
        // converted from window coordinates. Both use touch id 0.
        Vec2 p(x, y);
        switch (phase) {
            case TouchPhase::Began:
                runtime().touchBegan(0, p);
                break;
            case TouchPhase::Moved:
                runtime().touchMoved(0, p);
                break;
            case TouchPhase::Ended:
                runtime().touchEnded(0, p);
                break;
            case TouchPhase::Cancelled:
                runtime().touchCancelled(0, p);
                break;
        }
        dirty_ = true;
    }
    void key(const KeyPress& press) override {
        // F11 belongs to the host and never reaches the program. Real key presses come through
        // here too, so scripts and the keyboard behave alike.
        if (press.is("F11")) {
            toggleFullScreen();
        } else {
            runtime().keyPressed(press);
        }
        dirty_ = true;
    }
    void wheel(float x, float y, float up) override {
        runtime().wheel(Vec2(x, y), 0, up);
        dirty_ = true;
    }
    // Returns early when the window closes or the program ends, so a script should look at ended()
    // afterwards.
    void wait(double s) override { loop(s); }
    bool shot(const std::string& file) override { return writeScreenshot(file); }
    std::string dump() override { return dumpTree(runtime().getRunningScene()); }
    void background() override {
        // Touches are cancelled before the delegate hears of it, since their end may never arrive
        // while the window is away.
        runtime().cancelAllTouches();
        delegate_.onBackground();
    }
    void foreground() override {
        delegate_.onForeground();
        dirty_ = true;
    }
    bool ended() override { return quit_ || stopSignal() != 0 || runtime().isEnded(); }

  private:
    void step(double dt) { runtime().runFrame(std::max(0.0, dt)); }

    void syncSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Replaces the window size by the renderer's size in pixels, which is larger on
        // high-density screens. Without a renderer the window size stands.
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        runtime().getView().setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
        // The old pixels do not fit the new size, so even an equal display list has to be drawn
        // again.
        drawn_ = false;
        dirty_ = true;
        // Every size event moves the moment on, so during a drag the program is asked only once
        // the size has held for kShapeSettle.
        shapeDue_ = seconds() + kShapeSettle;
    }

    // Once the window has kept its size a moment, the program may lay its screen out again for
    // the new shape; one that waits for a quieter moment (a move sliding, a popup) is asked again.
    void settleShape() {
        // Cleared first, so that nothing more is scheduled when the view is content with its
        // shape.
        shapeDue_ = -1;
        View& view = runtime().getView();
        if (!view.shapeAsksForRefit()) return;
        if (!minimised_) delegate_.onShapeChanged();
        // The view is asked a second time to see whether the program did lay out again. If it
        // still wants a refit, or the window is minimised, another try follows after kShapeRetry.
        if (minimised_ || view.shapeAsksForRefit()) shapeDue_ = seconds() + kShapeRetry;
        dirty_ = true;
    }

    // Full screen is asked of the window manager. Without one (a bare X session) nobody grants
    // it and the window keeps its size while SDL takes it for the screen's, so the game drew a
    // blown-up corner into it: there the window itself is made as large as its display.
    void toggleFullScreen() {
        if (coversDisplay_) {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            coversDisplay_ = false;
        } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
            SDL_SetWindowFullscreen(window_, 0);
        } else if (hasWindowManagerFrame()) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_Rect display;
            if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
                SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
                SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
                SDL_SetWindowPosition(window_, display.x, display.y);
                SDL_SetWindowSize(window_, display.w, display.h);
                coversDisplay_ = true;
            }
        }
        syncSize();
    }

    // A window manager frames the window it manages; a window without a frame has none (or one
    // that draws no frames, which takes a window as large as the display as full screen too).
    bool hasWindowManagerFrame() const {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return true;
        return top > 0 || left > 0 || bottom > 0 || right > 0;
    }

    void present() {
        // An unmapped or minimised window has no surface to show.
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
        if (!renderer_) {
            presentThroughCanvas();
            return;
        }
        SdlDrawing drawing(renderer_);
        Painter painter(drawing, runtime().getView());
        DisplayList list;
        painter.record(runtime().getRunningScene(), list);
        // The window already shows this list. Exposure and resizing clear drawn_ to get past this
        // test.
        if (drawn_ && list == last_list_) return;
        painter.replay(list);
        SDL_RenderPresent(renderer_);
        ScaledPictures::shared().endFrame();
        last_list_.swap(list);
        drawn_ = true;
    }

    // No renderer for the window: drawn in memory and copied to the window's surface.
    void presentThroughCanvas() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        canvas_.resize(w, h);
        // The canvas may be unchanged while the window has lost its pixels. In that case drawn_ is
        // false and the copy below still runs.
        if (!canvas_.paint(runtime().getRunningScene(), runtime().getView()) && drawn_) return;
        // Fetched anew for each copy, because SDL invalidates the window surface when the window
        // is resized.
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target || !canvas_.getSurface()) return;
        SDL_BlitSurface(canvas_.getSurface(), nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window_);
        drawn_ = true;
    }

    Vec2 design(float px, float py) const {
        return runtime().getView().screenToDesign(Vec2(px, py));
    }
    // Window coordinates to renderer pixels (they differ on high-density screens).
    Vec2 pixels(float wx, float wy) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        Size frame = runtime().getView().getFrameSize();
        // Avoids dividing by zero when the window reports no size.
        if (ww <= 0 || wh <= 0) return Vec2(wx, wy);
        // In a window 540 wide with 1080 pixels of output, x 100 becomes 200.
        return Vec2(wx * frame.width / static_cast<float>(ww),
                    wy * frame.height / static_cast<float>(wh));
    }
    Vec2 designAtWindow(int x, int y) const {
        Vec2 p = pixels(static_cast<float>(x), static_cast<float>(y));
        return design(p.x, p.y);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = delegate_.mayClose();
                dirty_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    syncSize();
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    drawn_ = false;
                    dirty_ = true;
                } else if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                            e.window.event == SDL_WINDOWEVENT_HIDDEN) &&
                           !minimised_) {
                    minimised_ = true;
                    background();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimised_) {
                    minimised_ = false;
                    foreground();
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit_ = delegate_.mayClose();
                    dirty_ = true;
                }
                break;
            case SDL_KEYDOWN: {
                std::string name = keyNameOf(e.key.keysym.sym);
                if (name.empty()) break;
                // Held keys repeat only for moving around.
                bool arrow = name == "Left" || name == "Right" || name == "Up" || name == "Down";
                if (e.key.repeat && !arrow) break;
                KeyPress press;
                press.name = name;
                press.modifiers = modifiersOf(e.key.keysym.mod);
                key(press);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                float up = e.wheel.preciseY, across = e.wheel.preciseX;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                    up = -up;
                    across = -across;
                }
                runtime().wheel(designAtWindow(mx, my), across, up);
                dirty_ = true;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    runtime().touchBegan(0, designAtWindow(e.button.x, e.button.y));
                    dirty_ = true;
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                    runtime().touchMoved(0, designAtWindow(e.motion.x, e.motion.y));
                    dirty_ = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    mouseDown_) {
                    mouseDown_ = false;
                    runtime().touchEnded(0, designAtWindow(e.button.x, e.button.y));
                    dirty_ = true;
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Size frame = runtime().getView().getFrameSize();
                Vec2 p = design(e.tfinger.x * frame.width, e.tfinger.y * frame.height);
                int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
                if (e.type == SDL_FINGERDOWN)
                    runtime().touchBegan(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    runtime().touchMoved(id, p);
                else
                    runtime().touchEnded(id, p);
                dirty_ = true;
                break;
            }
            default:
                break;
        }
    }

    void reapChildren(bool all) {
        for (auto it = children_.begin(); it != children_.end();) {
            int status = 0;
            // Without `all`, waitpid returns 0 at once for a child that is still running, and it
            // stays in the list. A negative result means that there is nothing to wait for under
            // that id, so the entry goes as well.
            pid_t r = waitpid(*it, &status, all ? 0 : WNOHANG);
            if (r == *it || r < 0)
                it = children_.erase(it);
            else
                ++it;
        }
    }

    SDL_Window* window_;
    ApplicationDelegate& delegate_;
    SDL_Renderer* renderer_ = nullptr;
    std::string renderer_name_;
    Canvas canvas_;
    DisplayList last_list_;
    bool drawn_ = false;
    bool dirty_ = true;
    double last_ = 0;
    bool quit_ = false;
    bool minimised_ = false;
    // Full screen without a window manager: the window as large as its display, and where it was.
    bool coversDisplay_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
    bool mouseDown_ = false;
    double shapeDue_ = -1;  // when to offer the window's new shape to the program; -1: nothing to
    std::vector<pid_t> children_;
};

}  // namespace

// Returns 2 when no window can be opened, 1 when the program refuses to launch, otherwise the
// script's status, or 0 after a normal run.
int runDesktopWindow(const HostOptions& options, ApplicationDelegate& delegate) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        return v && *v;
    };
    // No X or Wayland display to reach, and no video driver asked for: no window to open.
    bool display = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
    bool initialised = display && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // Without a display SDL falls back to drawing nowhere; only a driver asked for by name counts.
    const char* driver = initialised ? SDL_GetCurrentVideoDriver() : nullptr;
    bool nowhere = driver &&
                   (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
                   !set("SDL_VIDEODRIVER");
    if (!initialised || nowhere) {
        // SDL's own message is added only when SDL was really tried and failed.
        std::string why = display && !initialised ? std::string(" (") + SDL_GetError() + ")" : "";
        std::fprintf(stderr,
                     "%s: no display to open a window on%s; to play without one: %s --headless "
                     "--script FILE\n",
                     options.program.c_str(), why.c_str(), options.program.c_str());
        if (initialised) SDL_Quit();
        return 2;
    }
    SurfaceAttributes surface = delegate.surfaceAttributes();
    (void)surface;  // the renderer picks its own surface
    // A size of 0 in the options means that none was given.
    int width = options.width ? options.width : 540, height = options.height ? options.height : 960;
    SDL_Window* window = SDL_CreateWindow("Passant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr,
                     "%s: cannot open a window (%s); to run without one: %s --headless --script "
                     "FILE\n",
                     options.program.c_str(), SDL_GetError(), options.program.c_str());
        SDL_Quit();
        return 2;
    }
    SDL_SetWindowMinimumSize(window, 120, 160);
    runtime().shutdown();
    int status = 0;
    {
        // The inner block ends the host, and its renderer with it, before the window is destroyed
        // and SDL shuts down.
        WindowHost host(window, delegate);
        runtime().setHost(&host);
        // Set before onLaunch(), so the program can read its arguments while it starts.
        runtime().arguments() = options.rest;
        MixerSoundPlayer mixer;
        // Without an open mixer no player is installed, and the program runs on.
        installSoundPlayer(mixer.isOpen() ? &mixer : nullptr);
        if (!delegate.onLaunch()) {
            status = 1;
        } else if (!options.script.empty()) {
            status = runScriptFile(options.script, host);
        } else {
            host.loop();
        }
        // Runs after a refused launch as well, so the delegate must cope with a start that was
        // only partly done.
        delegate.onDestroy();
        runtime().shutdown();
        // The runtime and the sound system hold pointers to objects of this block, so both are
        // cleared before those objects go.
        runtime().setHost(nullptr);
        installSoundPlayer(nullptr);
        // Comes while the renderer and SDL still exist; both are gone a few lines later.
        resetEngineCaches();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace engine
