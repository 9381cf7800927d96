#pragma once
// Handles: typed, generation-checked references to GPU resources.
//
// A handle packs a slot index (low 16 bits) and the slot's generation (high
// 16 bits). Destroying a resource bumps its slot's generation, so a stale
// handle is detected instead of silently drawing whatever reused the slot.
// Failure is a resource state: a mesh whose upload failed still has a handle,
// reports `ResourceState::Failed` with a message, and draws nothing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sr::render {

template <class Tag>
struct Handle {
    std::uint32_t id = 0;  ///< 0 is the null handle

    bool isNull() const { return id == 0; }
    friend bool operator==(Handle a, Handle b) { return a.id == b.id; }
};

using MeshHandle = Handle<struct MeshTag>;

enum class ResourceState {
    Invalid,  ///< null, destroyed or stale handle
    Valid,    ///< ready to draw
    Failed,   ///< creation failed; the pool keeps the message
};

const char* resourceStateName(ResourceState state);

/// Slots of resources of type T addressed by Handle<Tag>.
template <class T, class Tag>
class HandlePool {
public:
    static constexpr std::uint32_t kMaxSlots = 0xFFFFu;

    /// A fresh slot holding `value` in state Valid; null when the pool is full.
    Handle<Tag> add(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= kMaxSlots) return {};
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.state = ResourceState::Valid;
        slot.value = std::move(value);
        slot.error.clear();
        return {pack(index, slot.generation)};
    }

    /// Marks a live slot as failed; the value stays (for cleanup) but is not handed out.
    void fail(Handle<Tag> handle, std::string why) {
        if (Slot* slot = find(handle)) {
            slot->state = ResourceState::Failed;
            slot->error = std::move(why);
        }
    }

    /// The value of a Valid resource, else null.
    T* get(Handle<Tag> handle) {
        Slot* slot = find(handle);
        return slot && slot->state == ResourceState::Valid ? &slot->value : nullptr;
    }
    const T* get(Handle<Tag> handle) const { return const_cast<HandlePool*>(this)->get(handle); }

    /// The value of a live slot whatever its state (to release GPU objects), else null.
    T* getAny(Handle<Tag> handle) {
        Slot* slot = find(handle);
        return slot ? &slot->value : nullptr;
    }

    ResourceState state(Handle<Tag> handle) const {
        const Slot* slot = const_cast<HandlePool*>(this)->find(handle);
        return slot ? slot->state : ResourceState::Invalid;
    }

    const std::string& error(Handle<Tag> handle) const {
        static const std::string none;
        const Slot* slot = const_cast<HandlePool*>(this)->find(handle);
        return slot ? slot->error : none;
    }

    /// Frees the slot; the handle (and every copy of it) turns Invalid.
    void remove(Handle<Tag> handle) {
        Slot* slot = find(handle);
        if (!slot) return;
        slot->value = T{};
        slot->state = ResourceState::Invalid;
        slot->error.clear();
        // Skip generation 0 on wrap-around so a packed id is never 0.
        slot->generation = static_cast<std::uint16_t>(slot->generation + 1u);
        if (slot->generation == 0) slot->generation = 1;
        free_.push_back(indexOf(handle));
    }

    /// Frees every slot; all handles handed out turn Invalid.
    void clear() {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].state != ResourceState::Invalid) remove({pack(i, slots_[i].generation)});
    }

    /// Calls fn(value) for every live slot (Valid or Failed).
    template <class Fn>
    void forEach(Fn&& fn) {
        for (Slot& slot : slots_)
            if (slot.state != ResourceState::Invalid) fn(slot.value);
    }

    std::size_t liveCount() const {
        std::size_t n = 0;
        for (const Slot& slot : slots_) n += slot.state != ResourceState::Invalid;
        return n;
    }

private:
    struct Slot {
        std::uint16_t generation = 1;
        ResourceState state = ResourceState::Invalid;
        T value{};
        std::string error;
    };

    static std::uint32_t pack(std::uint32_t index, std::uint16_t generation) {
        return (static_cast<std::uint32_t>(generation) << 16) | (index + 1u);
    }
    static std::uint32_t indexOf(Handle<Tag> handle) { return (handle.id & 0xFFFFu) - 1u; }
    static std::uint16_t generationOf(Handle<Tag> handle) { return static_cast<std::uint16_t>(handle.id >> 16); }

    Slot* find(Handle<Tag> handle) {
        if (handle.isNull() || (handle.id & 0xFFFFu) == 0) return nullptr;
        std::uint32_t index = indexOf(handle);
        if (index >= slots_.size()) return nullptr;
        Slot& slot = slots_[index];
        if (slot.generation != generationOf(handle) || slot.state == ResourceState::Invalid) return nullptr;
        return &slot;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace sr::render
