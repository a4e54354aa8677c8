/*
 * Keeps a tree of reference-counted nodes and steps the actions and timers that run on them. A
 * parent holds one reference to each child, and children stay sorted by z, then by arrival. Adding
 * a child to a running parent enters its subtree; detaching exits it and, if asked, cleans it up
 * before the parent's reference goes. Changes to actions and timers are also counted up the parent
 * chain, so a node knows how many in its subtree are active. Callbacks may change the tree or the
 * lists, which is why several walks use copies.
 */
#include "engine/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/actions.h"

namespace engine {

namespace {
// Shared by all nodes; it grows at each creation and each insertion, so a later arrival has the
// larger number.
unsigned long nextArrival = 0;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Node* Node::create() { return createNode<Node>(); }

Node::Node() : arrival_(++nextArrival) {}

// Children may outlive this node through other references, so their parent pointer is cleared
// before the release.
Node::~Node() {
    for (Action* a : actions_) {
        a->stopped = true;
        a->stop();
        a->release();
    }
    actions_.clear();
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

void Node::setOpacity(int opacity) { opacity_ = std::max(0, std::min(255, opacity)); }

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z) {
    if (!child || child == this) return;
    // The new parent's reference, taken first: a node that only its old parent holds lives on.
    child->retain();
    // A node has one parent: moving it keeps its actions.
    if (child->parent_) child->parent_->detachChild(child, false);
    // The parent is set and the subtree's active count added before onEnter(). Actions started
    // there then climb to the new ancestors by themselves and are counted once.
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = ++nextArrival;  // among equal z, the order of insertion into this parent
    // The list is already sorted, so one search finds the place. With z values 0, 0, 5, a new
    // child of z 0 goes in third, after its equals.
    auto at = std::upper_bound(
        children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        });
    children_.insert(at, child);
    addActiveInTree(child->activeInTree_);
    if (running_) child->onEnter();
    childrenChanged();
}

void Node::addChild(Node* child, int z, int tag) {
    if (child) child->setTag(tag);
    addChild(child, z);
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, z);
}

// Without cleanup the child keeps its actions, and its count moves with it to the next parent. The
// count is read after cleanup(), which may have lowered it. The release comes last because it may
// destroy the child.
void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    children_.erase(it);
    addActiveInTree(-child->activeInTree_);
    child->parent_ = nullptr;
    childrenChanged();
    child->release();
}

// A node counts as one however many actions and timers it has. Callers pass the state from before
// their change, so going from one action to two adds nothing.
void Node::noteActivity(bool wasActive) {
    bool active = hasActionsOrTimers();
    if (active != wasActive) addActiveInTree(active ? 1 : -1);
}

// activeInTree_ covers the node and its descendants, so a change is applied here and at each
// ancestor.
void Node::addActiveInTree(int count) {
    if (count == 0) return;
    for (Node* n = this; n; n = n->parent_) n->activeInTree_ += count;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

// The list is looked at again after each removal, so children added by an exit callback are
// removed too.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->detachChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Searches depth first, a child before its own subtree, and leaves out this node itself.
Node* Node::findByName(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
        if (Node* found = c->findByName(name)) return found;
    }
    return nullptr;
}

Node* Node::findByTag(int tag) const {
    for (Node* c : children_) {
        if (c->tag_ == tag) return c;
        if (Node* found = c->findByTag(tag)) return found;
    }
    return nullptr;
}

// Must use the same order as the search in addChild(), which relies on a sorted list. Arrival is
// kept, so a node whose z is changed and changed back returns to its old place.
void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    if (parent_) parent_->sortChildren();
}

// Scales, rotates, then shifts so that the anchor lands on position_. With size 100 x 50, anchor
// (0.5, 0.5), scale 2, no rotation and position (200, 100), the shift is (200 - 100, 100 - 50) =
// (100, 50). A rotation of 90 turns (1, 0) into (0, -1), clockwise with y up.
Affine Node::nodeToParentTransform() const {
    const double kPi = 3.14159265358979323846;
    double radians = -static_cast<double>(rotation_) * kPi / 180.0;  // clockwise
    float cs = static_cast<float>(std::cos(radians));
    float sn = static_cast<float>(std::sin(radians));
    if (rotation_ == 0) cs = 1, sn = 0;
    float ax = anchor_.x * contentSize_.width;
    float ay = anchor_.y * contentSize_.height;
    Affine m;
    m.a = cs * scaleX_;
    m.b = sn * scaleX_;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    m.tx = position_.x - (m.a * ax + m.c * ay);
    m.ty = position_.y - (m.b * ax + m.d * ay);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // The parent goes on the left because the right-hand transform applies first: own, then
    // parent, up to the root.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Returns the action that really runs, which may be the copy; use the result to stop it later. The
// tag is put on the copy by hand so that lookups by tag find it.
Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action runs on one node at a time; one that is already running elsewhere runs as a copy.
    if (action->getTarget()) {
        int tag = action->getTag();
        action = action->clone();
        action->setTag(tag);
    }
    action->retain();
    action->stopped = false;
    bool wasActive = hasActionsOrTimers();
    actions_.push_back(action);
    noteActivity(wasActive);
    action->start(this);
    return action;
}

void Node::stopAction(Action* action) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it == actions_.end()) return;
    // Off the list before stop() runs, so a nested call for the same action finds nothing. The
    // node's reference is dropped last.
    actions_.erase(it);
    noteActivity(true);
    action->stopped = true;
    action->stop();
    action->release();
}

void Node::stopActionByTag(int tag) {
    // Every action with the tag, so that a repeated start does not leave one behind.
    for (;;) {
        Action* a = getActionByTag(tag);
        if (!a) break;
        stopAction(a);
    }
}

void Node::stopAllActions() {
    while (!actions_.empty()) stopAction(actions_.back());
}

Action* Node::getActionByTag(int tag) const {
    for (Action* a : actions_)
        if (a->getTag() == tag) return a;
    return nullptr;
}

int Node::getNumberOfRunningActions() const { return static_cast<int>(actions_.size()); }

// A key names one timer. Scheduling it again swaps the interval and callback but keeps the elapsed
// time: after 0.4 seconds, a new interval of 0.5 is due in 0.1.
void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    for (auto& t : timers_) {
        if (t->key == key && !t->cancelled) {
            t->interval = interval;
            t->callback = std::move(callback);
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->callback = std::move(callback);
    bool wasActive = hasActionsOrTimers();
    timers_.push_back(timer);
    noteActivity(wasActive);
}

// Erasing alone is not enough: a step in progress holds its own copy of the list and skips the
// timer by its cancelled flag.
void Node::unschedule(const std::string& key) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->cancelled = true;
            timers_.erase(it);
            noteActivity(true);
            return;
        }
    }
}

void Node::unscheduleAllCallbacks() {
    bool wasActive = hasActionsOrTimers();
    for (auto& t : timers_) t->cancelled = true;
    timers_.clear();
    noteActivity(wasActive);
}

bool Node::isScheduled(const std::string& key) const {
    for (auto& t : timers_)
        if (t->key == key) return true;
    return false;
}

void Node::setKeyListener(const KeyListener& listener) {
    keys_ = std::make_unique<KeyListener>(listener);
}

void Node::removeKeyListener() { keys_.reset(); }

void Node::setTouchListener(const TouchListener& listener) {
    listener_ = std::make_unique<TouchListener>(listener);
}

void Node::removeTouchListener() { listener_.reset(); }

// running_ is set before the copy is made: a child added by a callback during the walk is entered
// by addChild() and is not in the copy, so it is not entered twice.
void Node::onEnter() {
    running_ = true;
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> snapshot = children_;
    for (Node* c : snapshot) c->cleanup();
}

// Uses the dynamic type, so a subclass reports its own name: "engine::Label" gives "Label". If
// demangling fails the raw name is used. The demangled buffer is allocated with malloc and must be
// freed.
std::string Node::kind() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    const std::string prefix = "engine::";
    if (name.compare(0, prefix.size(), prefix) == 0) name = name.substr(prefix.size());
    return name;
}

// 0 means a step is needed now, -1 that nothing is waiting. A timer of interval 2 with 1.5 elapsed
// gives 0.5.
double Node::secondsUntilDue() const {
    if (!actions_.empty()) return 0;
    double soonest = -1;
    for (auto& t : timers_) {
        if (t->cancelled) continue;
        double left = t->interval <= 0 ? 0 : std::max(0.0, double(t->interval) - t->elapsed);
        if (soonest < 0 || left < soonest) soonest = left;
    }
    return soonest;
}

// A timer fires at most once a step and keeps the rest: with interval 0.5 and steps of 0.2, it
// fires at 0.6 with 0.1 left over. Interval 0 fires at each step. The running_ checks end the work
// when a callback takes the node out of the scene.
void Node::stepActionsAndTimers(float dt) {
    Keep<Node> self(this);
    // Timers first, then actions; both from a snapshot, so that callbacks may change either list.
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (auto& t : timers) {
        if (t->cancelled || !running_) continue;
        t->elapsed += dt;
        if (t->interval <= 0) {
            t->callback(t->elapsed);
            t->elapsed = 0;
        } else if (t->elapsed >= t->interval - kTimeEpsilon) {
            float elapsed = t->elapsed;
            t->elapsed -= t->interval;
            // The tolerance lets a rounded sum just short of the interval fire, which would leave
            // a tiny negative rest.
            if (t->elapsed < 0) t->elapsed = 0;
            t->callback(elapsed);
        }
    }
    // Copied after the timers ran, so an action started by a timer gets its first step now.
    std::vector<Action*> actions = actions_;
    // Held until the loop ends, because one action may stop another whose `stopped` flag is still
    // to be read.
    for (Action* a : actions) a->retain();
    for (Action* a : actions) {
        if (a->stopped || !running_) continue;
        a->step(dt);
        if (!a->stopped && a->isDone()) stopAction(a);
    }
    for (Action* a : actions) a->release();
}

}  // namespace engine
