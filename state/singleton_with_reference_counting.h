// The holder that gives a service class exactly one process-wide instance.
// It counts nothing: getInstance always hands out the same object and DeleteThis destroys it
// however many users still hold the pointer.
#pragma once

template <class T>
class SingletonWithReferenceCounting {
  public:
    static T* getInstance() {
        if (instance_ == nullptr) instance_ = new T();
        return instance_;
    }

    static void DeleteThis() {
        if (instance_ == nullptr) return;
        // Cleared before the destructor runs, so a destructor that reaches for the instance
        // never sees the half-destroyed object.
        T* doomed = instance_;
        instance_ = nullptr;
        delete doomed;
    }

    virtual ~SingletonWithReferenceCounting() = default;

    SingletonWithReferenceCounting(const SingletonWithReferenceCounting&) = delete;
    SingletonWithReferenceCounting& operator=(const SingletonWithReferenceCounting&) = delete;

  protected:
    SingletonWithReferenceCounting() = default;

  private:
    static inline T* instance_ = nullptr;
};
