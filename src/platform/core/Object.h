#pragma once
// Object: the base of everything a scene owns (scene objects and components).
//
// Objects are owned by the scene tree through shared_ptr and referenced from
// everywhere else through `Ref<T>` (Ref.h), a weak handle. Destroying is
// deferred to the end of the frame: `pendingDestroy()` turns true at once (the
// object stops receiving calls), the memory goes when the frame ends.

#include <memory>
#include <string>

namespace sr {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    explicit Object(std::string name) : name_(std::move(name)) {}
    // A copy is a new object: same name, fresh life.
    Object(const Object& other) : std::enable_shared_from_this<Object>(), name_(other.name_) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// True from the moment destruction was requested until the memory goes.
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Component;
    std::string name_;
    bool pendingDestroy_ = false;
};

}  // namespace sr
