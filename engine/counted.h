// Objects with counted references. A new object starts with one reference held by its maker;
// autorelease() hands that reference to the release pool, which gives it up after the frame.
#pragma once

namespace engine {

class Counted {
  public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void retain() { ++references_; }
    // Destroys the object when the last reference goes.
    void release();
    // Gives one reference to the release pool: released when the current frame ends.
    Counted* autorelease();
    int referenceCount() const { return references_; }

  protected:
    virtual ~Counted() = default;

  private:
    int references_ = 1;
};

// The pool of references given up at the end of every frame.
namespace releasePool {
void drain();
int pending();
}  // namespace releasePool

// Keeps one reference for the life of a scope (or of an owner).
template <typename T>
class Keep {
  public:
    Keep() = default;
    explicit Keep(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Keep(const Keep& o) : Keep(o.p_) {}
    Keep& operator=(const Keep& o) {
        reset(o.p_);
        return *this;
    }
    ~Keep() {
        if (p_) p_->release();
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

}  // namespace engine
