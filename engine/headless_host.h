// The headless host: no display, no sound device, no network. It draws the running scene with SDL's
// software renderer into memory, writes PNG files, runs on virtual time, and records sounds and
// opened web addresses. Tests make one per test; only one host exists at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/geometry.h"
#include "engine/runtime.h"
#include "engine/script.h"

namespace engine {

class ApplicationDelegate;
class Node;
class RecordingSoundPlayer;
class Scene;

class HeadlessHost : public HostServices, public ScriptTarget {
  public:
    explicit HeadlessHost(int width = 1080, int height = 1920);
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // The fixed-width design canvas (768 wide by default).
    void setDesignResolution(float width = 768, float height = 1024);
    Size getVisibleSize() const;
    // A new screen size in pixels, as a resized window: the canvas keeps its design size.
    void resize(int width, int height);
    // For background()/foreground() and the script driver.
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }

    void runScene(Scene* scene);
    Scene* getRunningScene() const;

    // Touches at design coordinates.
    void tap(float x, float y);
    void down(float x, float y, int id = 0);
    void move(float x, float y, int id = 0);
    void up(float x, float y, int id = 0);
    void cancel(float x, float y, int id = 0);

    void advance(double seconds);
    void advanceFrames(int frames);

    std::string dump() override;
    // Draws the current frame and writes it as PNG (or JPEG for .jpg/.jpeg).
    bool saveScreenshot(const std::string& path);
    // Draws the current frame in full, even when it is the same as the last one drawn.
    void drawFrame();
    // The current frame's pixel at screen pixel (x, y) from the top left, as 0xAARRGGBB.
    std::uint32_t pixelAt(int x, int y);

    Node* findByName(const std::string& name) const;
    Node* findByTag(int tag) const;

    RecordingSoundPlayer& sounds();
    const std::vector<std::string>& openedUrls() const { return urls_; }

    // HostServices
    void openUrl(const std::string& url) override;
    bool writeScreenshot(const std::string& fullPath) override { return saveScreenshot(fullPath); }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    std::string getClipboardText() override { return clipboard_; }
    // Tests give the texts a player would type, one per question; with none the host has no
    // text input. An empty answer is a cancel.
    void setTextAnswers(std::vector<std::string> answers) { textAnswers_ = std::move(answers); }
    bool hasTextInput() const override { return !textAnswers_.empty(); }
    void askText(const std::string& question, const std::string& initial,
                 std::function<void(bool, const std::string&)> done) override;

    // ScriptTarget
    void touch(TouchPhase phase, float x, float y) override;
    void wait(double seconds) override;
    bool shot(const std::string& file) override { return saveScreenshot(file); }
    void background() override;
    void foreground() override;
    bool ended() override;

  private:
    void render();
    Canvas canvas_;
    ApplicationDelegate* delegate_ = nullptr;
    std::vector<std::string> urls_;
    std::string clipboard_;
    std::vector<std::string> textAnswers_;
};

// Frees the engine's caches (atlas frames, textures, fonts) and resets search paths.
void resetEngineCaches();

}  // namespace engine
