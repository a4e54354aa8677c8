#include "engine/web/browser_host.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/painter.h"
#include "engine/recording_sound_player.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/web/canvas_drawing.h"
#include "engine/web/page.h"
#include "engine/web/page_sound_player.h"

namespace engine {

namespace {

// The packed resources are mounted here in the page's file system.
const char* const kResourceRoot = "/resources";
// Frames run at most this many at once after a slow animation frame; a longer stall is dropped.
constexpr int kMostFramesAtOnce = 4;
constexpr double kStallMilliseconds = 250;

BrowserHost* currentHost = nullptr;

void onAnimationFrame(void* host) { static_cast<BrowserHost*>(host)->tick(); }

}  // namespace

BrowserHost* browserHost() { return currentHost; }

BrowserHost::BrowserHost(ApplicationDelegate& delegate) : delegate_(delegate) {}

void BrowserHost::tick() {
    if (runtime().isEnded()) return;
    double now = emscripten_get_now();
    double interval = runtime().getFrameInterval() * 1000.0;
    if (next_ < 0) next_ = now;
    int frames = 0;
    while (now >= next_ && frames < kMostFramesAtOnce && !runtime().isEnded()) {
        runtime().runFrame();
        next_ += interval;
        ++frames;
    }
    if (now > next_ + kStallMilliseconds) next_ = now;
    if (frames > 0) paint();
    if (runtime().isEnded()) {
        emscripten_cancel_main_loop();
        delegate_.onDestroy();
        log("engine: the program ended");
    }
}

void BrowserHost::paint() {
    if (hidden_) return;
    CanvasDrawing drawing;
    Painter painter(drawing, runtime().getView());
    painter.paint(runtime().getRunningScene());
    passant_canvas_done();
}

void BrowserHost::resize(int width, int height) {
    runtime().getView().setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    paint();
}

void BrowserHost::touch(int phase, int id, float x, float y) {
    Vec2 p = runtime().getView().screenToDesign(Vec2(x, y));
    switch (phase) {
        case 0:
            runtime().touchBegan(id, p);
            break;
        case 1:
            runtime().touchMoved(id, p);
            break;
        case 2:
            runtime().touchEnded(id, p);
            break;
        default:
            runtime().touchCancelled(id, p);
            break;
    }
}

void BrowserHost::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        runtime().cancelAllTouches();
        delegate_.onBackground();
    } else {
        next_ = -1;
        delegate_.onForeground();
    }
}

void BrowserHost::openUrl(const std::string& url) { passant_open_url(url.c_str()); }

bool BrowserHost::writeScreenshot(const std::string& fullPath) {
    bool wasHidden = hidden_;
    hidden_ = false;
    paint();
    hidden_ = wasHidden;
    bool ok = passant_canvas_save(fullPath.c_str()) != 0;
    if (!ok) log("engine: cannot write the screenshot %s", fullPath.c_str());
    return ok;
}

void BrowserHost::setClipboardText(const std::string& text) {
    clipboard_ = text;
    passant_clipboard_write(text.c_str());
}

bool BrowserHost::share(const std::string& title, const std::string& text, const std::string& url) {
    return passant_share(title.c_str(), text.c_str(), url.c_str()) != 0;
}

int runApplication(int argc, char** argv, ApplicationDelegate& delegate) {
    HostOptions options;
    if (!parseHostOptions(argc, argv, options)) return 2;
    setenv("PASSANT_RESOURCES", kResourceRoot, 0);
    Resources::shared().setRoot(std::getenv("PASSANT_RESOURCES"));
    // Both live as long as the page.
    static BrowserHost host(delegate);
    static PageSoundPlayer sound;
    currentHost = &host;
    runtime().shutdown();
    runtime().setHost(&host);
    runtime().arguments() = options.rest;
    installSoundPlayer(&sound);
    int width = 1, height = 1;
    passant_page_start(&width, &height);
    runtime().getView().setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    if (!delegate.onLaunch()) {
        delegate.onDestroy();
        return 1;
    }
    if (passant_page_hidden()) host.setHidden(true);
    host.paint();
    // Never returns: the browser calls back on every animation frame.
    emscripten_set_main_loop_arg(onAnimationFrame, &host, 0, 1);
    return 0;
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void passant_host_resize(int width, int height) {
    if (engine::browserHost()) engine::browserHost()->resize(width, height);
}

EMSCRIPTEN_KEEPALIVE void passant_host_touch(int phase, int id, float x, float y) {
    if (engine::browserHost()) engine::browserHost()->touch(phase, id, x, y);
}

EMSCRIPTEN_KEEPALIVE void passant_host_visibility(int hidden) {
    if (engine::browserHost()) engine::browserHost()->setHidden(hidden != 0);
}
}
