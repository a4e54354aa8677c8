#include "engine/headless_host.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/application.h"
#include "engine/atlas_cache.h"
#include "engine/bitmap_font.h"
#include "engine/log.h"
#include "engine/painter.h"
#include "engine/recording_sound_player.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/tree_dump.h"

namespace engine {

void resetEngineCaches() {
    AtlasCache::shared().clear();
    BitmapFont::clearCache();
    TextureCache::shared().clear();
    Resources::shared().reset();
}

HeadlessHost::HeadlessHost(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    runtime().shutdown();
    runtime().getView().setFrameSize(Size(static_cast<float>(width_), static_cast<float>(height_)));
    runtime().setHost(this);
    installSoundPlayer(nullptr);
    soundRecorder().clear();
}

HeadlessHost::~HeadlessHost() {
    runtime().shutdown();
    runtime().setHost(nullptr);
    resetEngineCaches();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        forgetRendererTextures();
    }
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessHost::setDesignResolution(float width, float height) {
    runtime().getView().setDesignResolution(width, height, ResolutionPolicy::FixedWidth);
}

Size HeadlessHost::getVisibleSize() const { return runtime().getVisibleSize(); }

void HeadlessHost::runScene(Scene* scene) {
    if (runtime().getRunningScene())
        runtime().replaceScene(scene);
    else
        runtime().runWithScene(scene);
}

Scene* HeadlessHost::getRunningScene() const { return runtime().getRunningScene(); }

void HeadlessHost::tap(float x, float y) {
    down(x, y);
    up(x, y);
}
void HeadlessHost::down(float x, float y, int id) { runtime().touchBegan(id, Vec2(x, y)); }
void HeadlessHost::move(float x, float y, int id) { runtime().touchMoved(id, Vec2(x, y)); }
void HeadlessHost::up(float x, float y, int id) { runtime().touchEnded(id, Vec2(x, y)); }
void HeadlessHost::cancel(float x, float y, int id) { runtime().touchCancelled(id, Vec2(x, y)); }

void HeadlessHost::touch(TouchPhase phase, float x, float y) {
    switch (phase) {
        case TouchPhase::Began: down(x, y); break;
        case TouchPhase::Moved: move(x, y); break;
        case TouchPhase::Ended: up(x, y); break;
        case TouchPhase::Cancelled: cancel(x, y); break;
    }
}

void HeadlessHost::advance(double seconds) { runtime().advance(seconds); }

void HeadlessHost::advanceFrames(int frames) {
    for (int i = 0; i < frames && !runtime().isEnded(); ++i) runtime().runFrame();
}

std::string HeadlessHost::dump() { return dumpTree(runtime().getRunningScene()); }

void HeadlessHost::render() {
    if (!surface_) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return;
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            log("engine: cannot make the software renderer (%s)", SDL_GetError());
            return;
        }
    }
    if (!renderer_) return;
    Painter painter(renderer_, runtime().getView());
    painter.paint(runtime().getRunningScene());
    SDL_RenderPresent(renderer_);
}

bool HeadlessHost::saveScreenshot(const std::string& path) {
    render();
    if (!renderer_) return false;
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool jpeg = lower.size() > 4 && (lower.compare(lower.size() - 4, 4, ".jpg") == 0 ||
                                     (lower.size() > 5 && lower.compare(lower.size() - 5, 5, ".jpeg") == 0));
    // The frame is opaque; written without alpha so that viewers show what the screen shows.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return false;
    int rc = jpeg ? IMG_SaveJPG(rgb, path.c_str(), 90) : IMG_SavePNG(rgb, path.c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) log("engine: cannot write the screenshot %s (%s)", path.c_str(), IMG_GetError());
    return rc == 0;
}

std::uint32_t HeadlessHost::pixelAt(int x, int y) {
    render();
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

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

void HeadlessHost::background() {
    runtime().cancelAllTouches();
    if (delegate_) delegate_->onBackground();
}

void HeadlessHost::foreground() {
    if (delegate_) delegate_->onForeground();
}

bool HeadlessHost::ended() { return runtime().isEnded(); }

}  // namespace engine
