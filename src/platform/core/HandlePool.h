#pragma once
// HandlePool: objects kept in slots and reached through typed,
// generation-checked handles (the renderer's meshes, the physics world's
// colliders and bodies, the crowd's agents).
//
// A handle is a slot index plus the slot's generation when the object was
// added. Removing the object bumps the generation, so every copy of the old
// handle reads as stale from then on, never as the slot's next occupant.
// Freed slots are reused last freed first; the pool grows a slot at a time up
// to its capacity and answers `Full` beyond it. Main thread only, like its users.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sr {

/// A typed reference into a HandlePool<T, Tag>. The default handle is null.
template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 is never handed out
    bool valid() const { return generation != 0; }
    bool isNull() const { return generation == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

/// Why a pool call did nothing.
enum class PoolStatus : std::uint8_t {
    Ok,
    InvalidHandle,  ///< null, never handed out, or its object is gone
    Full,           ///< every slot up to the capacity is in use
};

template <class T, class Tag>
class HandlePool {
public:
    static constexpr std::uint32_t kUnlimited = 0xFFFFFFFFu;

    explicit HandlePool(std::uint32_t capacity = kUnlimited) : capacity_(capacity) {}

    /// The most objects the pool holds at once. Lowering it below the slots
    /// already made keeps them (and their objects); only growth stops.
    void setCapacity(std::uint32_t capacity) { capacity_ = capacity; }
    std::uint32_t capacity() const { return capacity_; }
    void reserve(std::size_t slots) { slots_.reserve(slots); }
    bool full() const { return free_.empty() && slots_.size() >= capacity_; }

    /// Puts `value` in a free slot; `*out` is its handle, or null on failure.
    PoolStatus add(T value, Handle<Tag>* out) {
        if (out) *out = {};
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= capacity_) return PoolStatus::Full;
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.live = true;
        slot.value = std::move(value);
        ++live_;
        if (out) *out = {index, slot.generation};
        return PoolStatus::Ok;
    }

    /// Resets the object to T{} and frees its slot; every copy of the handle turns stale.
    PoolStatus remove(Handle<Tag> handle) {
        Slot* slot = find(handle);
        if (!slot) return PoolStatus::InvalidHandle;
        slot->value = T{};
        slot->live = false;
        // 0 marks the null handle: skip it when the generation wraps.
        slot->generation = slot->generation + 1u == 0u ? 1u : slot->generation + 1u;
        free_.push_back(handle.index);
        --live_;
        return PoolStatus::Ok;
    }

    /// The object, or null when the handle is null or stale.
    T* get(Handle<Tag> handle) {
        Slot* slot = find(handle);
        return slot ? &slot->value : nullptr;
    }
    const T* get(Handle<Tag> handle) const { return const_cast<HandlePool*>(this)->get(handle); }
    bool contains(Handle<Tag> handle) const { return get(handle) != nullptr; }

    /// The object in a live slot, by index: for owners that keep slot indices
    /// where a handle does not fit (an engine's integer user field, lists of
    /// slots walked every frame).
    T& at(std::uint32_t index) {
        assert(index < slots_.size() && slots_[index].live);
        return slots_[index].value;
    }
    const T& at(std::uint32_t index) const { return const_cast<HandlePool*>(this)->at(index); }
    /// The handle of a live slot, null for any other index.
    Handle<Tag> handleAt(std::uint32_t index) const {
        if (index >= slots_.size() || !slots_[index].live) return {};
        return {index, slots_[index].generation};
    }

    /// Objects in the pool.
    std::size_t size() const { return live_; }

    /// Calls fn(object) for every object, in slot order.
    template <class Fn>
    void forEach(Fn&& fn) {
        for (Slot& slot : slots_)
            if (slot.live) fn(slot.value);
    }
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (const Slot& slot : slots_)
            if (slot.live) fn(slot.value);
    }

    /// Removes every object; every handle handed out turns stale.
    void clear() {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) remove({i, slots_[i].generation});
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        bool live = false;
        T value{};
    };

    Slot* find(Handle<Tag> handle) {
        if (handle.isNull() || handle.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[handle.index];
        return slot.live && slot.generation == handle.generation ? &slot : nullptr;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint32_t capacity_;
    std::size_t live_ = 0;
};

}  // namespace sr
