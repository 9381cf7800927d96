#pragma once
// FreshOnCopy<T>: a member that a copy does not inherit. Components are
// cloned by copy construction (a spawned animal is a copy of its template);
// their editor values must travel with the copy, their live state (a handle
// into the physics world or the crowd) must not: the copy starts fresh and
// registers itself when it is enabled.

#include <utility>

namespace sr {

template <class T>
struct FreshOnCopy {
    T value{};
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) : value() {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

}  // namespace sr
