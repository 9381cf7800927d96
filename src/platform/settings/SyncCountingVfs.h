#pragma once
// SyncCountingVfs: a thin SQLite VFS wrapped around the default one.
//
// It forwards every call unchanged except two, which is what the settings
// store needs from the file layer:
//  - xSync is counted, so the store can say how many fsync-class calls it has
//    made (a durable set should cost exactly one).
//  - A write that would grow a write-ahead log past its end first extends the
//    log with zeros in whole chunks. Later commits then overwrite blocks the
//    file already owns, and their fdatasync has no file-size change to
//    journal: on ext4 that is the difference between ~110 µs and ~190 µs.
//    The zeros are safe: SQLite stops reading a log at the first frame whose
//    salt does not match the header, exactly as it does with the stale frames
//    it leaves behind itself after a log restart.
//
// Each store registers its own instance under a unique name, so counts are per
// store. Only the settings store includes this header.

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace sr::settings {

class SyncCountingVfs {
public:
    static constexpr sqlite3_int64 kWalGrowthChunkBytes = 256 * 1024;

    /// Registers a wrapper of the default VFS. `valid()` is false when SQLite
    /// has no default VFS or registration failed; the store then opens with the
    /// default VFS and counts nothing.
    SyncCountingVfs();
    ~SyncCountingVfs();
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    bool valid() const { return registered_; }
    /// The name to pass to sqlite3_open_v2 (nullptr when not valid: default VFS).
    const char* name() const { return registered_ ? name_.c_str() : nullptr; }
    std::uint64_t syncCount() const { return syncs_.load(std::memory_order_relaxed); }

    // Called by the shim's file methods.
    void countSync() { syncs_.fetch_add(1, std::memory_order_relaxed); }
    sqlite3_vfs* base() const { return base_; }

private:
    std::string name_;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_ = nullptr;
    bool registered_ = false;
    std::atomic<std::uint64_t> syncs_{0};
};

}  // namespace sr::settings
