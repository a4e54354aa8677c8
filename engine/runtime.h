// The running engine: the view, the running scene, the frame loop on a clock the host drives,
// touch dispatch, and the host's services (web addresses, screen capture, clipboard).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/counted.h"
#include "engine/geometry.h"
#include "engine/keys.h"
#include "engine/touch.h"
#include "engine/view.h"

namespace engine {

class Node;
class Scene;

// What a host (headless or desktop window) provides to the runtime.
class HostServices {
  public:
    virtual ~HostServices() = default;
    virtual void openUrl(const std::string& url) = 0;
    // Draws the current frame and writes it; false when it cannot.
    virtual bool writeScreenshot(const std::string& fullPath) = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual std::string getClipboardText() = 0;
    // Hands a text and a link to the system's share sheet; false where there is none.
    virtual bool share(const std::string& /*title*/, const std::string& /*text*/,
                       const std::string& /*url*/) {
        return false;
    }
    // A line of text from the player (the browser's own prompt); hosts without text input
    // have none. done(true, text) when given, done(false, "") when the player cancelled.
    virtual bool hasTextInput() const { return false; }
    virtual void askText(const std::string& /*question*/, const std::string& /*initial*/,
                         std::function<void(bool, const std::string&)> done) {
        if (done) done(false, "");
    }
};

class Runtime {
  public:
    Runtime();
    ~Runtime();

    View& getView() { return view_; }
    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }

    // --- scenes
    // Shows the first scene.
    void runWithScene(Scene* scene);
    // Replaces the running scene at once; the old one stops running and is destroyed after the
    // frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    // A node shown over the running scene and every scene after it (the runtime keeps it), until
    // it is set to null: a notice that concerns the whole program, not one screen.
    void setNotice(Node* node);
    Node* getNotice() const { return notice_.get(); }

    // --- frame loop
    void setFrameInterval(double seconds);
    double getFrameInterval() const { return frameInterval_; }
    void stopFrameLoop() { loopStopped_ = true; }
    void startFrameLoop() { loopStopped_ = false; }
    bool isFrameLoopStopped() const { return loopStopped_; }
    // Asks the host to end the program after this frame.
    void endFrameLoop() { ended_ = true; }
    bool isEnded() const { return ended_; }
    // One frame of the frame interval: timers, actions, pending captures, then the release pool.
    // Nothing runs while stopped. Headless hosts run on these (virtual time).
    void runFrame();
    // One frame that advances the clock by `seconds` (the wall clock's time since the last frame,
    // in the window and the browser).
    void runFrame(double seconds);
    // Seconds until the running scene needs a frame: 0 while anything animates (or a capture
    // waits), the time to the next timer, or a negative number when only input can change it.
    double secondsUntilDue() const;
    // Runs seconds / frame interval frames.
    void advance(double seconds);
    long getFrameCount() const { return frames_; }
    // Seconds of virtual time run so far.
    double getTime() const { return time_; }
    // True while the host runs frames on a clock of its own (headless): work beside the frame
    // loop must then count its progress in frames, not in wall time, to stay repeatable.
    bool hasVirtualClock() const { return virtualClock_; }
    void setVirtualClock(bool on) { virtualClock_ = on; }
    // Work beside the scenes (answers of the network handed to the frame loop): called at every
    // frame with the runtime's time; returns the seconds until it wants a frame again, or a
    // negative number when only an outside event (which wakes the host) can give it work.
    void setBackgroundWork(std::function<double(double now)> work) {
        backgroundWork_ = std::move(work);
    }

    // --- touches in design coordinates (hosts call these)
    void touchBegan(int id, Vec2 point);
    void touchMoved(int id, Vec2 point);
    void touchEnded(int id, Vec2 point);
    void touchCancelled(int id, Vec2 point);
    // Cancels every touch in progress (e.g. when the application goes to the background).
    void cancelAllTouches();
    // The node that a new touch at `point` would reach first: a widget that takes it there, or a
    // node whose own listener claims touches anywhere (a layer, a popup's blocker). Null when none.
    Node* touchTargetAt(Vec2 point) const;

    // --- keys and the wheel (hosts and the script driver call these); true when a node took it
    bool keyPressed(const KeyPress& press);
    // Offered every press before the nodes (keyboard play that walks the whole screen); true
    // keeps the press from them. An empty function removes it.
    void setFirstKeyHandler(std::function<bool(const KeyPress&)> handler) {
        firstKeyHandler_ = std::move(handler);
    }
    // The wheel at a design point: steps across (right positive) and up (away from the user).
    bool wheel(Vec2 point, float across, float up);

    // --- host services
    void setHost(HostServices* host) { host_ = host; }
    // Opens a web address in the system's browser (http and https only).
    void openUrl(const std::string& url);
    // Writes the next drawn frame to `fileName` (.png or .jpg) in the writable folder, then calls
    // `done` with success and the full path, on the main thread after that frame.
    void captureScreen(const std::string& fileName,
                       std::function<void(bool, const std::string&)> done);
    void setClipboardText(const std::string& text);
    std::string getClipboardText();
    // The host's share sheet (the browser's); false when the host has none.
    bool share(const std::string& title, const std::string& text, const std::string& url) {
        return host_ && host_->share(title, text, url);
    }
    bool hasTextInput() const { return host_ && host_->hasTextInput(); }
    void askText(const std::string& question, const std::string& initial,
                 std::function<void(bool, const std::string&)> done) {
        if (host_) {
            host_->askText(question, initial, std::move(done));
        } else if (done) {
            done(false, "");
        }
    }
    // Arguments that the host did not use (e.g. "--scene 3").
    std::vector<std::string>& arguments() { return arguments_; }

    // Drops the running scene and everything pending (used by hosts when they close).
    void shutdown();

  private:
    struct Claim {
        int id;
        Keep<Node> node;
        Vec2 start, last;
    };
    void dispatch(int id, Vec2 point, TouchPhase phase);
    void showNoticeOnRunningScene();

    View view_;
    Scene* running_ = nullptr;
    Keep<Node> notice_;
    double frameInterval_ = 1.0 / 60.0;
    bool loopStopped_ = false;
    bool ended_ = false;
    long frames_ = 0;
    double time_ = 0;
    bool virtualClock_ = false;
    std::vector<Claim> claims_;
    std::map<int, std::pair<Vec2, Vec2>> touchStarts_;  // id -> (start, last)
    HostServices* host_ = nullptr;
    std::string clipboard_;
    std::vector<std::string> arguments_;
    std::function<bool(const KeyPress&)> firstKeyHandler_;
    std::function<double(double)> backgroundWork_;
    double backgroundDue_ = -1;
    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures_;
};

// The process-wide runtime.
Runtime& runtime();

// The folder for files the program writes (store, screenshots): $PASSANT_DATA_DIR, else
// $XDG_DATA_HOME/passant, else ~/.local/share/passant. Created on demand.
std::string writableFolder();

}  // namespace engine
