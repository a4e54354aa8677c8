#include "engine/desktop_host.h"

#include <SDL.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "engine/application.h"
#include "engine/canvas.h"
#include "engine/headless_host.h"
#include "engine/log.h"
#include "engine/mixer_sound_player.h"
#include "engine/recording_sound_player.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/system_opener.h"
#include "engine/tree_dump.h"

namespace engine {

namespace {

class WindowHost : public HostServices, public ScriptTarget {
  public:
    WindowHost(SDL_Window* window, ApplicationDelegate& delegate)
        : window_(window), delegate_(delegate), canvas_(1, 1) {
        syncSize();
    }
    ~WindowHost() override { reapChildren(true); }

    // One pass of the loop: events, then a frame when it is due, then the picture.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        reapChildren(false);
    }

    void runOneFrame() {
        runtime().runFrame();
        present();
    }

    // Frames at the frame interval, in real time, until the program ends or the window closes.
    void loop() {
        double next = static_cast<double>(SDL_GetTicks64());
        while (!quit_ && !runtime().isEnded()) {
            pump();
            if (quit_) break;
            double now = static_cast<double>(SDL_GetTicks64());
            if (now >= next) {
                runOneFrame();
                next += runtime().getFrameInterval() * 1000.0;
                if (now > next + 250) next = now;  // after a stall, do not race to catch up
            } else {
                SDL_Delay(static_cast<Uint32>(std::min(next - now, 10.0)) + 1);
            }
        }
    }

    bool closed() const { return quit_; }

    // HostServices
    void openUrl(const std::string& url) override {
        pid_t pid = startSystemOpener(url);
        if (pid > 0) children_.push_back(pid);
    }
    bool writeScreenshot(const std::string& path) override {
        present();
        return canvas_.save(path);
    }
    void setClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    std::string getClipboardText() override {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }

    // ScriptTarget: the same commands as headless, shown in the window at real speed.
    void touch(TouchPhase phase, float x, float y) override {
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
    }
    void wait(double seconds) override {
        long frames = std::lround(seconds / runtime().getFrameInterval());
        for (long i = 0; i < frames && !quit_ && !runtime().isEnded(); ++i) {
            Uint64 start = SDL_GetTicks64();
            pump();
            runOneFrame();
            Uint64 spent = SDL_GetTicks64() - start;
            auto interval = static_cast<Uint64>(runtime().getFrameInterval() * 1000.0);
            if (spent < interval) SDL_Delay(static_cast<Uint32>(interval - spent));
        }
    }
    bool shot(const std::string& file) override { return writeScreenshot(file); }
    std::string dump() override { return dumpTree(runtime().getRunningScene()); }
    void background() override {
        runtime().cancelAllTouches();
        delegate_.onBackground();
    }
    void foreground() override { delegate_.onForeground(); }
    bool ended() override { return quit_ || runtime().isEnded(); }

  private:
    void syncSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        canvas_.resize(w, h);
        runtime().getView().setFrameSize(Size(static_cast<float>(w), static_cast<float>(h)));
    }

    void present() {
        // An unmapped or minimised window has no surface to show.
        if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
        canvas_.paint(runtime().getRunningScene(), runtime().getView());
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target || !canvas_.getSurface()) return;
        SDL_BlitSurface(canvas_.getSurface(), nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window_);
    }

    Vec2 design(float px, float py) const {
        return runtime().getView().screenToDesign(Vec2(px, py));
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    syncSize();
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
                    quit_ = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    runtime().touchBegan(
                        0, design(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                    runtime().touchMoved(
                        0, design(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    mouseDown_) {
                    mouseDown_ = false;
                    runtime().touchEnded(
                        0, design(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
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
                break;
            }
            default:
                break;
        }
    }

    void reapChildren(bool all) {
        for (auto it = children_.begin(); it != children_.end();) {
            int status = 0;
            pid_t r = waitpid(*it, &status, all ? 0 : WNOHANG);
            if (r == *it || r < 0)
                it = children_.erase(it);
            else
                ++it;
        }
    }

    SDL_Window* window_;
    ApplicationDelegate& delegate_;
    Canvas canvas_;
    bool quit_ = false;
    bool minimised_ = false;
    bool mouseDown_ = false;
    std::vector<pid_t> children_;
};

}  // namespace

int runDesktopWindow(const HostOptions& options, ApplicationDelegate& delegate) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("engine: cannot open a window (%s); --headless runs without one", SDL_GetError());
        return 1;
    }
    SurfaceAttributes surface = delegate.surfaceAttributes();
    (void)surface;  // the window is drawn in software; nothing to ask of a GPU surface
    int width = options.width ? options.width : 540, height = options.height ? options.height : 960;
    SDL_Window* window = SDL_CreateWindow("Passant", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        log("engine: cannot open a window (%s); --headless runs without one", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 120, 160);
    runtime().shutdown();
    int status = 0;
    {
        WindowHost host(window, delegate);
        runtime().setHost(&host);
        runtime().arguments() = options.rest;
        MixerSoundPlayer mixer;
        installSoundPlayer(mixer.isOpen() ? &mixer : nullptr);
        if (!delegate.onLaunch()) {
            status = 1;
        } else if (!options.script.empty()) {
            status = runScriptFile(options.script, host);
        } else {
            host.loop();
        }
        delegate.onDestroy();
        runtime().shutdown();
        runtime().setHost(nullptr);
        installSoundPlayer(nullptr);
        resetEngineCaches();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace engine
