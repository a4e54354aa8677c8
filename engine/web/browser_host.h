// The browser host: the page's canvas fills its box (device pixels), pointer events (touch and
// mouse) become touches under the fixed-width view, the page hidden and shown are background and
// foreground, frames run from the browser's animation frames on the frame interval.
#pragma once

#include "engine/runtime.h"

namespace engine {

class ApplicationDelegate;

class BrowserHost : public HostServices {
  public:
    explicit BrowserHost(ApplicationDelegate& delegate);

    // One animation frame: the frames that are due, then the picture.
    void tick();
    void resize(int width, int height);
    void touch(int phase, int id, float x, float y);
    void setHidden(bool hidden);
    void paint();

    void openUrl(const std::string& url) override;
    bool writeScreenshot(const std::string& fullPath) override;
    void setClipboardText(const std::string& text) override;
    std::string getClipboardText() override { return clipboard_; }
    bool share(const std::string& title, const std::string& text, const std::string& url) override;

  private:
    ApplicationDelegate& delegate_;
    double next_ = -1;
    bool hidden_ = false;
    std::string clipboard_;
};

// The host of the page (nullptr before runApplication).
BrowserHost* browserHost();

}  // namespace engine
