/*
 * Runs one scene at a time and feeds it time and input. runFrame steps the nodes that have actions
 * or timers, then the background work, then the waiting captures, and drains the release pool
 * last. Touches, keys and wheel steps collect the tree in drawing order and walk it backwards, so
 * that the topmost node is asked first. Handlers may replace the scene or drop nodes, so these
 * loops hold on to what they visit and stop or skip once it no longer runs. touchStarts_ and
 * claims_ carry a touch from its begin to its end.
 */
#include "engine/runtime.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/widgets.h"

namespace engine {

Runtime& runtime() {
    static Runtime instance;
    return instance;
}

namespace {

// Creates each folder along the path in turn: "/a/b" skips the empty part before the first slash,
// then makes "/a" and "/a/b". EEXIST counts as success, so repeated calls pass.
bool makeFolders(const std::string& path) {
    std::string partial;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

// Parents come before their children. A subtree without actions or timers is left at its root,
// which keeps idle branches cheap.
void collectActive(Node* node, std::vector<Node*>& out) {
    if (!node->hasActionsOrTimersInTree()) return;
    if (node->hasActionsOrTimers()) out.push_back(node);
    for (Node* c : node->getChildren()) collectActive(c, out);
}

// Drawing order: children below (z < 0), the node, children above; invisible subtrees and those
// out of their container's view are skipped.
void collectDrawOrder(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible() || node->isOutOfView()) return;
    const auto& kids = node->getChildren();
    // Relies on the children being in ascending z order, since the first loop stops at the first
    // one not below zero: -1, 0, 3 gives -1, the node, 0, 3.
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(kids[i], out);
    out.push_back(node);
    for (; i < kids.size(); ++i) collectDrawOrder(kids[i], out);
}

}  // namespace

// The environment is read again at each call, and a variable set to an empty string counts as
// unset. When the folder cannot be made the path is returned all the same, so callers meet the
// failure when they write.
std::string writableFolder() {
    std::string folder;
    if (const char* d = std::getenv("PASSANT_DATA_DIR"); d && *d) {
        folder = d;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        folder = std::string(x) + "/passant";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        folder = std::string(h) + "/.local/share/passant";
    } else {
        folder = "./passant-data";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!makeFolders(folder)) log("engine: cannot create the data folder %s", folder.c_str());
    return folder;
}

Runtime::Runtime() = default;

Runtime::~Runtime() = default;

void Runtime::runWithScene(Scene* scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    if (!scene) return;
    // The runtime's own reference, given back in replaceScene or shutdown.
    scene->retain();
    running_ = scene;
    showNoticeOnRunningScene();
    running_->onEnter();
}

void Runtime::setNotice(Node* node) {
    if (node == notice_.get()) return;
    if (notice_) notice_->removeFromParent();
    notice_.reset(node);
    showNoticeOnRunningScene();
}

// Above everything a screen shows, popups included.
void Runtime::showNoticeOnRunningScene() {
    constexpr int kNoticeZOrder = 1 << 20;
    // Leaves a notice that is already in the running scene alone. Otherwise it moves over from its
    // former parent, and notice_ keeps it alive between the two.
    if (!notice_ || !running_ || notice_->getParent() == running_) return;
    if (notice_->getParent()) notice_->removeFromParent();
    running_->addChild(notice_.get(), kNoticeZOrder);
}

void Runtime::replaceScene(Scene* scene) {
    if (!scene || scene == running_) return;
    Scene* old = running_;
    scene->retain();
    // Set before the old scene exits, so that its exit handlers and any input loop still under way
    // already see the new scene as the running one.
    running_ = scene;
    showNoticeOnRunningScene();
    if (old) {
        // Claims on the old scene's nodes go without onCancelled. touchStarts_ stays, so a finger
        // still down reaches no node with its moves, and its end is still matched and erased.
        claims_.erase(
            std::remove_if(claims_.begin(), claims_.end(), [](const Claim&) { return true; }),
            claims_.end());
        old->onExit();
        old->cleanup();
        // Destroyed once the current frame (and any handler running in it) is over.
        old->autorelease();
    }
    running_->onEnter();
}

void Runtime::setFrameInterval(double seconds) {
    // Zero, negative, infinite and NaN values are ignored; advance divides by the interval.
    if (seconds > 0 && std::isfinite(seconds)) frameInterval_ = seconds;
}

void Runtime::runFrame() { runFrame(frameInterval_); }

double Runtime::secondsUntilDue() const {
    if (!captures_.empty()) return 0;
    if (loopStopped_ || !running_) return -1;
    double soonest = backgroundDue_;
    std::vector<Node*> active;
    collectActive(running_, active);
    for (Node* n : active) {
        if (!n->isRunning()) continue;
        double due = n->secondsUntilDue();
        // A negative value means "nothing due", in soonest as in due: starting from -1, nodes
        // answering 0.5, -1 and 0.2 leave 0.5, 0.5 and then 0.2.
        if (due >= 0 && (soonest < 0 || due < soonest)) soonest = due;
        if (soonest == 0) break;
    }
    return soonest;
}

void Runtime::runFrame(double seconds) {
    // Written as a negation so that NaN is caught too; such a frame still runs, with no time
    // passing.
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    if (!loopStopped_) {
        float dt = static_cast<float>(seconds);
        if (running_) {
            Keep<Scene> scene(running_);
            std::vector<Node*> active;
            collectActive(running_, active);
            // All are retained before the first step, because one node's action may remove another
            // that is later in the list. The isRunning test then skips those that have left the
            // scene.
            for (Node* n : active) n->retain();
            for (Node* n : active)
                if (n->isRunning()) n->stepActionsAndTimers(dt);
            for (Node* n : active) n->release();
        }
        if (backgroundWork_) {
            // Called through a copy, since the work may set other background work while it runs.
            // It is given the time at the end of this frame, as time_ moves on only below.
            auto work = backgroundWork_;
            backgroundDue_ = work(time_ + seconds);
        }
        std::vector<Capture> captures;
        // Taken out first, so that a capture asked for by a done callback waits for the next frame
        // instead of changing the list being walked.
        captures.swap(captures_);
        for (auto& c : captures) {
            bool ok = host_ && host_->writeScreenshot(c.path);
            if (c.done) c.done(ok, c.path);
        }
        ++frames_;
        time_ += seconds;
    }
    // Drained even while the loop is stopped, so objects waiting in the pool are still let go.
    releasePool::drain();
}

void Runtime::advance(double seconds) {
    // Rounds to the nearest whole frame: at 1/60 s, 0.02 s is 1.2 and runs one frame, 0.005 s is
    // 0.3 and runs none.
    long count = std::lround(seconds / frameInterval_);
    for (long i = 0; i < count && !ended_; ++i) runFrame();
}

// A begin is offered from the top down, and listeners whose onBegan returns true claim the touch;
// moves and ends then go to its claimants alone. Without swallowing, several nodes can claim the
// same touch.
void Runtime::dispatch(int id, Vec2 point, TouchPhase phase) {
    if (phase == TouchPhase::Began) {
        // A new touch with an id already down replaces it.
        if (touchStarts_.count(id)) dispatch(id, touchStarts_[id].second, TouchPhase::Cancelled);
        touchStarts_[id] = {point, point};
        if (!running_) return;
        Keep<Scene> scene(running_);
        std::vector<Node*> order;
        collectDrawOrder(running_, order);
        std::vector<Keep<Node>> kept;
        for (Node* n : order)
            if (n->getTouchListener()) kept.emplace_back(n);
        Touch touch(id, point, point, point);
        TouchEvent event(TouchPhase::Began);
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            Node* n = it->get();
            if (!n->isRunning() || running_ != scene.get()) break;
            TouchListener* l = n->getTouchListener();
            if (!l || !l->enabled || !l->onBegan) continue;
            // One touch at a time: a listener that follows a finger is not offered a second one.
            bool busy = std::any_of(claims_.begin(), claims_.end(),
                                    [n](const Claim& c) { return c.node.get() == n; });
            if (busy) continue;
            // Read before the call, because the handler may take its own listener away.
            bool swallow = l->swallowTouches;
            if (l->onBegan(&touch, &event)) {
                // The handler replaced the scene, which emptied claims_; a claim added now would
                // tie the touch to a node of the old scene.
                if (running_ != scene.get()) break;
                claims_.push_back(Claim{id, Keep<Node>(n), point, point});
                if (swallow) break;
            }
        }
        return;
    }
    auto start = touchStarts_.find(id);
    // Moves and ends without a recorded begin are dropped.
    if (start == touchStarts_.end()) return;
    Vec2 first = start->second.first;
    // Begun at x = 10 and moved to 12, then 15, the second move reports point 15, start 10 and
    // previous 12.
    Vec2 previous = start->second.second;
    start->second.second = point;
    // Copies, because handlers may change claims_ by starting touches or replacing the scene; they
    // also keep the nodes alive through the loop.
    std::vector<Claim> mine;
    for (auto& c : claims_)
        if (c.id == id) mine.push_back(c);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Erased before the handlers run, so a touch begun inside onEnded finds the node free
        // again.
        claims_.erase(std::remove_if(claims_.begin(), claims_.end(),
                                     [id](const Claim& c) { return c.id == id; }),
                      claims_.end());
        touchStarts_.erase(id);
    }
    Touch touch(id, point, first, previous);
    TouchEvent event(phase);
    for (auto& c : mine) {
        Node* n = c.node.get();
        if (!n->isRunning()) continue;
        TouchListener* l = n->getTouchListener();
        if (!l) continue;
        // A copy of the function, which lets the handler replace its own listener while running.
        std::function<void(Touch*, TouchEvent*)> fn = phase == TouchPhase::Moved   ? l->onMoved
                                                      : phase == TouchPhase::Ended ? l->onEnded
                                                                                   : l->onCancelled;
        if (fn) fn(&touch, &event);
    }
}

void Runtime::touchBegan(int id, Vec2 p) { dispatch(id, p, TouchPhase::Began); }
void Runtime::touchMoved(int id, Vec2 p) { dispatch(id, p, TouchPhase::Moved); }
void Runtime::touchEnded(int id, Vec2 p) { dispatch(id, p, TouchPhase::Ended); }
void Runtime::touchCancelled(int id, Vec2 p) { dispatch(id, p, TouchPhase::Cancelled); }

void Runtime::cancelAllTouches() {
    // Listed first, since each cancel erases its entry from touchStarts_.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& t : touchStarts_) down.emplace_back(t.first, t.second.second);
    for (auto& d : down) dispatch(d.first, d.second, TouchPhase::Cancelled);
}

bool Runtime::keyPressed(const KeyPress& press) {
    if (!running_ || loopStopped_) return false;
    Keep<Scene> scene(running_);
    if (firstKeyHandler_) {
        // A copy: the handler may replace itself.
        auto first = firstKeyHandler_;
        if (first(press)) return true;
        // The handler let the press pass but changed the scene; the new scene does not get a press
        // meant for the old one.
        if (running_ != scene.get()) return false;
    }
    std::vector<Node*> order;
    collectDrawOrder(running_, order);
    std::vector<Keep<Node>> kept;
    for (Node* n : order)
        if (n->getKeyListener()) kept.emplace_back(n);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        Node* n = it->get();
        if (!n->isRunning() || running_ != scene.get()) break;
        KeyListener* l = n->getKeyListener();
        if (!l || !l->enabled || !l->onKey) continue;
        // A copy: the handler may replace its own listener.
        auto onKey = l->onKey;
        if (onKey(press)) return true;
    }
    return false;
}

bool Runtime::wheel(Vec2 point, float across, float up) {
    if (!running_ || loopStopped_) return false;
    Keep<Scene> scene(running_);
    std::vector<Node*> order;
    collectDrawOrder(running_, order);
    // Every visible node is asked, listener or not; Node::wheel decides by the point.
    std::vector<Keep<Node>> kept(order.begin(), order.end());
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        Node* n = it->get();
        if (!n->isRunning() || running_ != scene.get()) break;
        if (n->wheel(point, across, up)) return true;
    }
    return false;
}

// Runs no handlers, so the nodes need no keeping. Claims are not looked at: a node already
// following a finger can still be the answer.
Node* Runtime::touchTargetAt(Vec2 point) const {
    if (!running_) return nullptr;
    std::vector<Node*> order;
    collectDrawOrder(running_, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node* n = *it;
        TouchListener* l = n->getTouchListener();
        if (!l || !l->enabled || !l->onBegan || !n->isRunning()) continue;
        if (auto* w = dynamic_cast<Widget*>(n)) {
            if (w->takesTouchAt(point)) return n;
            continue;
        }
        return n;
    }
    return nullptr;
}

void Runtime::openUrl(const std::string& url) {
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // Refuses control characters as well as spaces. The cast matters where char is signed: bytes
    // from 0x80 up would be negative and refused too.
    bool clean = std::none_of(url.begin(), url.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x21; });
    if (!web || !clean) {
        log("engine: not opening '%s': only http and https addresses without spaces are opened",
            url.c_str());
        return;
    }
    if (host_) host_->openUrl(url);
}

void Runtime::captureScreen(const std::string& fileName,
                            std::function<void(bool, const std::string&)> done) {
    std::string path =
        !fileName.empty() && fileName[0] == '/' ? fileName : writableFolder() + "/" + fileName;
    // Only queued here; runFrame writes it, and reports failure to done when there is no host.
    captures_.push_back(Capture{path, std::move(done)});
}

void Runtime::setClipboardText(const std::string& text) {
    if (host_)
        host_->setClipboardText(text);
    else
        clipboard_ = text;
}

std::string Runtime::getClipboardText() { return host_ ? host_->getClipboardText() : clipboard_; }

void Runtime::shutdown() {
    backgroundWork_ = nullptr;
    backgroundDue_ = -1;
    if (notice_) notice_->removeFromParent();
    notice_.reset();
    claims_.clear();
    touchStarts_.clear();
    // Waiting captures are dropped without calling done.
    captures_.clear();
    if (running_) {
        Scene* old = running_;
        // Cleared first, so that code run by the scene's exit finds no running scene. The
        // reference is released at once, and the drain below frees what the exit left in the pool.
        running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    releasePool::drain();
    frames_ = 0;
    time_ = 0;
    loopStopped_ = false;
    ended_ = false;
    frameInterval_ = 1.0 / 60.0;
    arguments_.clear();
    view_ = View();
}

}  // namespace engine
