/*
 * Drives the shared runtime without a screen, turning calls from tests or a script into touches,
 * frames, pictures and answers. Construction resets the runtime and makes this object its host on
 * a virtual clock; destruction undoes that and empties the caches. Input goes straight to the
 * runtime, time moves when advance(), advanceFrames() or wait() is called, and screenshots and
 * pixel reads paint the running scene first. Questions and web addresses are handled in memory
 * through lists kept here.
 */
#include "engine/headless_host.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/atlas_cache.h"
#include "engine/bitmap_font.h"
#include "engine/log.h"
#include "engine/painter.h"
#include "engine/recording_sound_player.h"
#include "engine/resources.h"
#include "engine/scaled_pictures.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/tree_dump.h"

namespace engine {

void resetEngineCaches() {
    AtlasCache::shared().clear();
    BitmapFont::clearCache();
    TextureCache::shared().clear();
    ScaledPictures::shared().clear();
    Resources::shared().reset();
}

// The runtime outlives a host, so what an earlier one left running is shut down before this one is
// installed. The frame size comes from the canvas itself, so the view and the picture agree. The
// recorder is emptied so that sounds() starts with no entries from before.
HeadlessHost::HeadlessHost(int width, int height) : canvas_(width, height) {
    runtime().shutdown();
    runtime().getView().setFrameSize(
        Size(static_cast<float>(canvas_.getWidth()), static_cast<float>(canvas_.getHeight())));
    runtime().setHost(this);
    runtime().setVirtualClock(true);
    installSoundPlayer(nullptr);
    soundRecorder().clear();
}

// The runtime shuts down while this host is still installed; then the host pointer is cleared, as
// it would dangle after this destructor. The caches go last, when the runtime has let go of its
// scene.
HeadlessHost::~HeadlessHost() {
    runtime().shutdown();
    runtime().setHost(nullptr);
    runtime().setVirtualClock(false);
    resetEngineCaches();
}

void HeadlessHost::setDesignResolution(float width, float height) {
    runtime().getView().setDesignResolution(width, height, ResolutionPolicy::FixedWidth);
}

// The canvas is resized before the view, which takes its size from the canvas.
void HeadlessHost::resize(int width, int height) {
    canvas_.resize(width, height);
    runtime().getView().setFrameSize(
        Size(static_cast<float>(canvas_.getWidth()), static_cast<float>(canvas_.getHeight())));
}

Size HeadlessHost::getVisibleSize() const { return runtime().getVisibleSize(); }

void HeadlessHost::runScene(Scene* scene) {
    if (runtime().getRunningScene())
        runtime().replaceScene(scene);
    else
        runtime().runWithScene(scene);
}

Scene* HeadlessHost::getRunningScene() const { return runtime().getRunningScene(); }

// No frame runs between the two touches, so the press and the release happen at the same virtual
// time.
void HeadlessHost::tap(float x, float y) {
    down(x, y);
    up(x, y);
}
void HeadlessHost::down(float x, float y, int id) { runtime().touchBegan(id, Vec2(x, y)); }
void HeadlessHost::move(float x, float y, int id) { runtime().touchMoved(id, Vec2(x, y)); }
void HeadlessHost::up(float x, float y, int id) { runtime().touchEnded(id, Vec2(x, y)); }
void HeadlessHost::cancel(float x, float y, int id) { runtime().touchCancelled(id, Vec2(x, y)); }

// A script's touches all use the default id 0: it drives one finger.
void HeadlessHost::touch(TouchPhase phase, float x, float y) {
    switch (phase) {
        case TouchPhase::Began:
            down(x, y);
            break;
        case TouchPhase::Moved:
            move(x, y);
            break;
        case TouchPhase::Ended:
            up(x, y);
            break;
        case TouchPhase::Cancelled:
            cancel(x, y);
            break;
    }
}

void HeadlessHost::advance(double seconds) { runtime().advance(seconds); }

void HeadlessHost::advanceFrames(int frames) {
    for (int i = 0; i < frames && !runtime().isEnded(); ++i) runtime().runFrame();
}

std::string HeadlessHost::dump() { return dumpTree(runtime().getRunningScene()); }

void HeadlessHost::render() { canvas_.paint(runtime().getRunningScene(), runtime().getView()); }

// Forgets the last picture first; otherwise an unchanged scene could be left undrawn.
void HeadlessHost::drawFrame() {
    canvas_.invalidate();
    render();
}

bool HeadlessHost::saveScreenshot(const std::string& path) {
    render();
    return canvas_.save(path);
}

std::uint32_t HeadlessHost::pixelAt(int x, int y) {
    render();
    return canvas_.pixelAt(x, y);
}

// Node::findByName() starts at the children, so the scene itself is compared here.
Node* HeadlessHost::findByName(const std::string& name) const {
    Node* root = runtime().getRunningScene();
    if (!root) return nullptr;
    return root->getName() == name ? root : root->findByName(name);
}

Node* HeadlessHost::findByTag(int tag) const {
    Node* root = runtime().getRunningScene();
    if (!root) return nullptr;
    return root->getTag() == tag ? root : root->findByTag(tag);
}

RecordingSoundPlayer& HeadlessHost::sounds() { return soundRecorder(); }

void HeadlessHost::openUrl(const std::string& url) {
    urls_.push_back(url);
    log("engine: open %s", url.c_str());
}

// Takes the next prepared answer and calls `done` before returning. With answers "Ann" and "", the
// first question gives (true, "Ann") and the second (false, ""), as does one asked when none are
// left. The answer is removed before the call, so a question asked inside `done` gets the
// following one.
void HeadlessHost::askText(const std::string& question, const std::string& /*initial*/,
                           std::function<void(bool, const std::string&)> done) {
    std::string answer;
    if (!textAnswers_.empty()) {
        answer = textAnswers_.front();
        textAnswers_.erase(textAnswers_.begin());
    }
    log("engine: asked \"%s\"", question.c_str());
    if (done) done(!answer.empty(), answer);
}

// Touches are cancelled before the delegate hears of it, so no press stays held in the background.
void HeadlessHost::background() {
    runtime().cancelAllTouches();
    if (delegate_) delegate_->onBackground();
}

void HeadlessHost::foreground() {
    if (delegate_) delegate_->onForeground();
}

bool HeadlessHost::ended() { return runtime().isEnded() || stopSignal() != 0; }

void HeadlessHost::wait(double seconds) {
    // Frame by frame, so that a signal to end does not wait for the end of a long wait.
    long count = std::lround(seconds / runtime().getFrameInterval());
    // The count is rounded to the nearest frame: at an interval of 1/60, one second is 60 frames
    // and 0.005 seconds is none.
    for (long i = 0; i < count && !ended(); ++i) runtime().runFrame();
}

}  // namespace engine
