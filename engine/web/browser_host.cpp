#include "engine/web/browser_host.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdlib>

#include "engine/application.h"
#include "engine/keys.h"
#include "engine/log.h"
#include "engine/painter.h"
#include "engine/recording_sound_player.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/web/canvas_drawing.h"
#include "engine/web/page.h"
#include "engine/web/page_sound_player.h"
#include "engine/widgets.h"

namespace engine {

namespace {

// The packed resources are mounted here in the page's file system.
const char* const kResourceRoot = "/resources";
// A frame follows the wall clock; a longer stall (a blocking search) counts as this much, so it
// is not replayed as a burst of moves.
constexpr double kStallSeconds = 0.25;
// After a pause with nothing to show only timers are waiting: up to a minute is counted, so the
// clocks keep their seconds.
constexpr double kLongestSleepSeconds = 60;

BrowserHost* currentHost = nullptr;

void onAnimationFrame(void* host) { static_cast<BrowserHost*>(host)->tick(); }

// The topmost widget that takes touches under a design point, in drawing order.
const Widget* widgetAt(const Node* node, Vec2 point) {
    if (!node->isVisible()) return nullptr;
    const auto& kids = node->getChildren();
    std::size_t below = 0;
    while (below < kids.size() && kids[below]->getLocalZOrder() < 0) ++below;
    for (std::size_t i = kids.size(); i > below; --i)
        if (const Widget* w = widgetAt(kids[i - 1], point)) return w;
    auto* self = dynamic_cast<const Widget*>(node);
    if (self && self->isTouchEnabled() && self->hitTest(point)) return self;
    for (std::size_t i = below; i > 0; --i)
        if (const Widget* w = widgetAt(kids[i - 1], point)) return w;
    return nullptr;
}

void onTimerDue(void* host) { static_cast<BrowserHost*>(host)->wake(); }

// A turned phone or a toolbar sends several sizes in a row; the last one counts.
constexpr double kShapeSettleMilliseconds = 300;
// A shape the program did not take yet is offered again this often, until it does or the shape
// goes back.
constexpr double kShapeRetryMilliseconds = 500;

void onShapeSettled(void* host) { static_cast<BrowserHost*>(host)->shapeSettled(); }

}  // namespace

BrowserHost* browserHost() { return currentHost; }

BrowserHost::BrowserHost(ApplicationDelegate& delegate) : delegate_(delegate) {}

void BrowserHost::tick() {
    if (runtime().isEnded()) return;
    // Too soon after the last frame: the next animation frame runs it. Sleeping here would lose
    // a wake (a picture decoded just after a frame) until the next input.
    if (!runDueFrame()) return;
    if (runtime().isEnded()) {
        emscripten_cancel_main_loop();
        delegate_.onDestroy();
        log("engine: the program ended");
        return;
    }
    // Nothing to animate: no animation frames until an input, the page shown, a picture decoded
    // or the next timer.
    double due = runtime().secondsUntilDue();
    if (due < 0 || due > runtime().getFrameInterval() * 1.5) sleep(due);
}

bool BrowserHost::runDueFrame() {
    double now = emscripten_get_now() / 1000.0;
    double interval = runtime().getFrameInterval();
    if (last_ < 0) last_ = now - interval;
    double seconds = now - last_;
    // A display faster than the frame interval: every other animation frame.
    if (seconds < interval * 0.5) return false;
    seconds = std::min(seconds, slept_ ? kLongestSleepSeconds : kStallSeconds);
    slept_ = false;
    last_ = now;
    runtime().runFrame(seconds);
    paint();
    return true;
}

void BrowserHost::sleep(double seconds) {
    if (sleeping_) return;
    sleeping_ = true;
    emscripten_pause_main_loop();
    if (seconds >= 0) timer_ = emscripten_set_timeout(onTimerDue, seconds * 1000.0, this);
}

void BrowserHost::wake() {
    if (!sleeping_) return;
    sleeping_ = false;
    slept_ = true;
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
    emscripten_resume_main_loop();
}

void BrowserHost::paint() {
    if (hidden_) return;
    CanvasDrawing drawing;
    Painter painter(drawing, runtime().getView());
    painter.paint(runtime().getRunningScene());
    passant_canvas_done();
}

void BrowserHost::resize(int width, int height) {
    wake();
    runtime().getView().setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    paint();
    if (shapeTimer_) emscripten_clear_timeout(shapeTimer_);
    shapeTimer_ = emscripten_set_timeout(onShapeSettled, kShapeSettleMilliseconds, this);
}

void BrowserHost::shapeSettled() {
    shapeTimer_ = 0;
    View& view = runtime().getView();
    if (!view.shapeAsksForRefit()) return;
    if (!hidden_) delegate_.onShapeChanged();
    // The program may wait for a quieter moment (a move sliding, a popup open): asked again soon.
    if (hidden_ || view.shapeAsksForRefit()) {
        shapeTimer_ = emscripten_set_timeout(onShapeSettled, kShapeRetryMilliseconds, this);
        return;
    }
    wake();
    paint();
}

void BrowserHost::touch(int phase, int id, float x, float y) {
    // The frames skipped while asleep run first, so the touch comes at the right time.
    if (sleeping_) {
        wake();
        runDueFrame();
    }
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

bool BrowserHost::buttonAt(float x, float y) const {
    Scene* scene = runtime().getRunningScene();
    if (!scene) return false;
    const Widget* w = widgetAt(scene, runtime().getView().screenToDesign(Vec2(x, y)));
    if (auto* button = dynamic_cast<const Button*>(w)) return button->isEnabled();
    return dynamic_cast<const Slider*>(w) != nullptr;
}

void BrowserHost::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    wake();
    if (hidden) {
        runtime().cancelAllTouches();
        delegate_.onBackground();
    } else {
        last_ = -1;
        delegate_.onForeground();
    }
}

void BrowserHost::openUrl(const std::string& url) { passant_open_url(url.c_str()); }

void BrowserHost::askText(const std::string& question, const std::string& initial,
                          std::function<void(bool, const std::string&)> done) {
    char* answer = passant_ask_text(question.c_str(), initial.c_str());
    const bool given = answer != nullptr;
    const std::string text = page::take(answer);
    if (done) done(given, text);
}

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
    int status = handleHelpAndOptions(options, delegate);
    if (status >= 0) return status;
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

// 1 when a mouse at (x, y) of the canvas is over a button or slider (the pointer cursor).
EMSCRIPTEN_KEEPALIVE int passant_host_button_at(float x, float y) {
    return engine::browserHost() && engine::browserHost()->buttonAt(x, y) ? 1 : 0;
}

// Something outside the frame loop changed what a frame shows (a picture was decoded).
EMSCRIPTEN_KEEPALIVE void passant_host_wake() {
    if (engine::browserHost()) engine::browserHost()->wake();
}

// A key the page saw: a name of engine/keys.h (any spelling) and modifier bits (1 shift, 2 ctrl,
// 4 alt, 8 meta). Returns 1 when the game took it.
EMSCRIPTEN_KEEPALIVE int passant_host_key(const char* name, int modifiers) {
    engine::KeyPress press;
    press.name = engine::keyName(name ? name : "");
    press.modifiers = static_cast<unsigned>(modifiers) & 15u;
    if (press.name.empty() || !engine::browserHost()) return 0;
    engine::browserHost()->wake();
    return engine::runtime().keyPressed(press) ? 1 : 0;
}

// The wheel at a canvas pixel, in steps (positive: rolled up, away from the user).
EMSCRIPTEN_KEEPALIVE int passant_host_wheel(float x, float y, float across, float up) {
    if (!engine::browserHost()) return 0;
    engine::browserHost()->wake();
    engine::Vec2 p = engine::runtime().getView().screenToDesign(engine::Vec2(x, y));
    return engine::runtime().wheel(p, across, up) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void passant_host_visibility(int hidden) {
    if (engine::browserHost()) engine::browserHost()->setHidden(hidden != 0);
}
}
