// The scene tree. A node has a transform (position, anchor, scale, rotation), opacity, visibility,
// a z-order among its siblings, a tag, a name, a content size, children, running actions and
// timers. Rotation is in degrees, clockwise. A parent holds one reference to each child.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/counted.h"
#include "engine/geometry.h"
#include "engine/keys.h"
#include "engine/touch.h"

namespace engine {

class Action;
class Painter;

class Node : public Counted {
  public:
    static constexpr int kNoTag = -1;

    static Node* create();

    // The initialisation hook of the create-and-initialise pattern (see engine::createNode).
    virtual bool init() { return true; }

    // --- transform and look
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = Vec2(x, y); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void setOpacity(int opacity);
    int getOpacity() const { return opacity_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Set by a clipping container on a child that stands wholly outside its view: the painter and
    // the walks for touches, keys and the wheel pass over it (it stays visible to everything else).
    void setOutOfView(bool out) { outOfView_ = out; }
    bool isOutOfView() const { return outOfView_; }
    // Tint for pictures and texts (white keeps their own colours).
    void setColor(Color c) { color_ = Color(c.r, c.g, c.b); }
    Color getColor() const { return color_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }

    // --- identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- children
    void addChild(Node* child);
    // The one overload that containers override (a scroll view adds to its inner container).
    virtual void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);
    // Removes the child; with cleanup its actions and timers (and its subtree's) are stopped.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // First match in the whole subtree (depth first, drawing order), this node excluded.
    Node* findByName(const std::string& name) const;
    Node* findByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    int getChildrenCount() const { return static_cast<int>(children_.size()); }
    Node* getParent() const { return parent_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }

    // --- geometry
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The content rectangle in the parent's coordinates (axis-aligned bounds).
    Rect getBoundingBox() const;

    // --- actions (see engine/actions.h); they run while the node is in the running scene.
    // Returns the action that runs: a copy when the given one is already running on a node.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- timers: a callback every `interval` seconds (0: every frame), under a key
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    template <typename T>
    void schedule(T* target, void (T::*method)(float), float interval) {
        schedule([target, method](float dt) { (target->*method)(dt); }, interval,
                 methodKey(target, method));
    }
    void unschedule(const std::string& key);
    template <typename T>
    void unschedule(T* target, void (T::*method)(float)) {
        unschedule(methodKey(target, method));
    }
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- touches: one listener per node, offered touches in drawing priority (topmost first)
    void setTouchListener(const TouchListener& listener);
    void removeTouchListener();
    TouchListener* getTouchListener() const { return listener_.get(); }

    // --- keys: one handler per node, offered presses topmost first (see engine/keys.h)
    void setKeyListener(const KeyListener& listener);
    void removeKeyListener();
    KeyListener* getKeyListener() const { return keys_.get(); }
    // The mouse wheel over `world` (design coordinates): steps across and up. A node that takes
    // it (a scroll view under the pointer) returns true.
    virtual bool wheel(Vec2 /*world*/, float /*across*/, float /*up*/) { return false; }

    // --- life in the running scene
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers of the node and its subtree.
    virtual void cleanup();

    // Drawing of the node's own content (children are drawn by the painter).
    virtual void draw(Painter&, const Affine& /*world*/, float /*alpha*/) {}
    // Whether the node clips its children to its content rectangle.
    virtual bool clipsChildren() const { return false; }
    // Extra fields for the tree dump, e.g. ` frame="x.png"`.
    virtual std::string describe() const { return ""; }
    // The class name shown in dumps.
    std::string kind() const;

    // Called once per frame by the runtime.
    void stepActionsAndTimers(float dt);
    bool hasActionsOrTimers() const { return !actions_.empty() || !timers_.empty(); }
    // Whether the node or any node below it has actions or timers: the frame walk passes over
    // subtrees where nothing runs.
    bool hasActionsOrTimersInTree() const { return activeInTree_ > 0; }
    // Seconds until this node needs a frame: 0 with a running action or an every-frame timer, the
    // time to its next timer otherwise, a negative number when nothing is pending.
    double secondsUntilDue() const;

    Node();

  protected:
    ~Node() override;
    void sortChildren();
    // Hook for containers that lay out their children.
    virtual void childrenChanged() {}

  private:
    template <typename T, typename M>
    static std::string methodKey(T* target, M method) {
        std::string key = "m:" + std::to_string(reinterpret_cast<std::uintptr_t>(target)) + ":";
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&method);
        for (std::size_t i = 0; i < sizeof(method); ++i) key += std::to_string(bytes[i]) + ",";
        return key;
    }
    struct Timer {
        std::string key;
        float interval = 0;
        float elapsed = 0;
        std::function<void(float)> callback;
        bool cancelled = false;
    };
    void detachChild(Node* child, bool cleanup);
    // Counts the node in its ancestors' activeInTree_ once it gains or loses its first action or
    // timer (wasActive: hasActionsOrTimers() before the change).
    void noteActivity(bool wasActive);
    void addActiveInTree(int count);

    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int opacity_ = 255;
    bool visible_ = true;
    bool outOfView_ = false;
    Color color_;
    Size contentSize_;
    int tag_ = kNoTag;
    std::string name_;
    int z_ = 0;
    unsigned long arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::vector<Action*> actions_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::unique_ptr<TouchListener> listener_;
    std::unique_ptr<KeyListener> keys_;
    bool running_ = false;
    // Nodes with actions or timers in this subtree, this one included.
    int activeInTree_ = 0;
};

// The create-and-initialise pattern: a new T, initialised; nothing if init() fails, else
// autoreleased.
template <typename T, typename... Args>
T* createNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
