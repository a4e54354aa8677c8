// The browser host: the page's canvas fills its box (device pixels), pointer events (touch and
// mouse) become touches under the fixed-width view, the page hidden and shown are background and
// foreground, frames run from the browser's animation frames and follow the wall clock. With
// nothing to animate the host asks for no animation frames until an input, a timer or the page
// shown.
#pragma once

#include "engine/runtime.h"

namespace engine {

class ApplicationDelegate;

class BrowserHost : public HostServices {
  public:
    explicit BrowserHost(ApplicationDelegate& delegate);

    // One animation frame: the frames that are due, then the picture.
    void tick();
    // Animation frames again (after an input, a decoded picture, the next timer).
    void wake();
    void resize(int width, int height);
    // The screen's size has stayed the same for a moment: a new shape goes to the program.
    void shapeSettled();
    void touch(int phase, int id, float x, float y);
    // Whether canvas pixel (x, y) is over a button or slider that takes taps.
    bool buttonAt(float x, float y) const;
    void setHidden(bool hidden);
    void paint();

    void openUrl(const std::string& url) override;
    bool writeScreenshot(const std::string& fullPath) override;
    void setClipboardText(const std::string& text) override;
    std::string getClipboardText() override { return clipboard_; }
    bool share(const std::string& title, const std::string& text, const std::string& url) override;
    bool hasTextInput() const override { return true; }
    void askText(const std::string& question, const std::string& initial,
                 std::function<void(bool, const std::string&)> done) override;

  private:
    ApplicationDelegate& delegate_;
    // False when it is too soon for a frame.
    bool runDueFrame();
    // Pauses the animation frames; a timer wakes them after `seconds` (none when negative).
    void sleep(double seconds);

    double last_ = -1;  // wall-clock seconds of the last frame
    bool sleeping_ = false;
    bool slept_ = false;
    long timer_ = 0;
    long shapeTimer_ = 0;
    bool hidden_ = false;
    std::string clipboard_;
};

// The host of the page (nullptr before runApplication).
BrowserHost* browserHost();

}  // namespace engine
