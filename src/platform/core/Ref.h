#pragma once
// Ref<T>: a weak handle to a scene object or component.
//
// Reads as null once its object has been destroyed (the end of the frame in
// which destruction was requested) or was never set. A pointer obtained from a
// Ref stays valid until the end of the current frame step, because the scene
// tree frees objects only there. Use `alive()` to also exclude objects whose
// destruction is pending.
//
// Reading a handle only looks at whether its object is still there (a load
// of the share count) and returns the pointer kept beside it: taking and
// dropping a share on every read cost two atomic updates, and the hunt reads
// a few hundred handles a frame. Handles are read on the main thread only,
// where nothing can free the object between the look and the use.

#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace sr {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
    explicit Ref(T* raw) {
        if (raw) p_ = std::shared_ptr<T>(static_cast<Object*>(raw)->shared_from_this(), raw);
        raw_ = raw;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        // Through a share: converting the pointer of a freed object is not allowed.
        if (std::shared_ptr<T> s = other.lock()) {
            p_ = s;
            raw_ = s.get();
        }
    }

    T* get() const { return p_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !p_.expired(); }
    /// Set, not destroyed, and not waiting for destruction.
    bool alive() const {
        const T* s = get();
        return s && !static_cast<const Object*>(s)->pendingDestroy();
    }
    std::shared_ptr<T> lock() const { return p_.lock(); }
    const std::weak_ptr<T>& weak() const { return p_; }
    void reset() {
        p_.reset();
        raw_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return p_.expired(); }
    bool operator==(const T* raw) const { return get() == raw; }

    /// Ref to an object from its raw pointer (null stays null).
    static Ref of(T* raw) { return Ref(raw); }

private:
    std::weak_ptr<T> p_;
    T* raw_ = nullptr;   ///< what p_ points at; read only while p_ has not expired
};

template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(std::dynamic_pointer_cast<T>(r.lock()));
}

}  // namespace sr
