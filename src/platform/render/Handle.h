#pragma once
// Handles of GPU resources: the engine's generation-checked handles
// (platform/core/HandlePool.h), plus a resource state.
//
// Destroying a resource turns its handle stale, so it is detected instead of
// silently drawing whatever reused the slot. Failure is a resource state: a
// mesh whose upload failed still has a handle, reports
// `ResourceState::Failed` with a message, and draws nothing.

#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/HandlePool.h"

namespace sr::render {

using MeshHandle = Handle<struct MeshTag>;

enum class ResourceState {
    Invalid,  ///< null, destroyed or stale handle
    Valid,    ///< ready to draw
    Failed,   ///< creation failed; the pool keeps the message
};

const char* resourceStateName(ResourceState state);

/// Resources of type T addressed by Handle<Tag>, each Valid or Failed.
template <class T, class Tag>
class ResourcePool {
public:
    static constexpr std::uint32_t kMaxSlots = 0xFFFFu;

    /// A fresh resource holding `value` in state Valid; null when the pool is full.
    Handle<Tag> add(T value) {
        Handle<Tag> handle;
        pool_.add(Resource{std::move(value), false, {}}, &handle);
        return handle;
    }

    /// Marks a live resource as failed; the value stays (for cleanup) but is not handed out.
    void fail(Handle<Tag> handle, std::string why) {
        if (Resource* r = pool_.get(handle)) {
            r->failed = true;
            r->error = std::move(why);
        }
    }

    /// The value of a Valid resource, else null.
    T* get(Handle<Tag> handle) {
        Resource* r = pool_.get(handle);
        return r && !r->failed ? &r->value : nullptr;
    }
    const T* get(Handle<Tag> handle) const { return const_cast<ResourcePool*>(this)->get(handle); }

    /// The value of a live resource whatever its state (to release GPU objects), else null.
    T* getAny(Handle<Tag> handle) {
        Resource* r = pool_.get(handle);
        return r ? &r->value : nullptr;
    }

    ResourceState state(Handle<Tag> handle) const {
        const Resource* r = pool_.get(handle);
        if (!r) return ResourceState::Invalid;
        return r->failed ? ResourceState::Failed : ResourceState::Valid;
    }

    const std::string& error(Handle<Tag> handle) const {
        static const std::string none;
        const Resource* r = pool_.get(handle);
        return r ? r->error : none;
    }

    /// Frees the resource; the handle (and every copy of it) turns Invalid.
    void remove(Handle<Tag> handle) { pool_.remove(handle); }

    /// Frees every resource; all handles handed out turn Invalid.
    void clear() { pool_.clear(); }

    /// Calls fn(value) for every live resource (Valid or Failed).
    template <class Fn>
    void forEach(Fn&& fn) {
        pool_.forEach([&](Resource& r) { fn(r.value); });
    }

    std::size_t liveCount() const { return pool_.size(); }

private:
    struct Resource {
        T value{};
        bool failed = false;
        std::string error;
    };
    HandlePool<Resource, Tag> pool_{kMaxSlots};
};

}  // namespace sr::render
