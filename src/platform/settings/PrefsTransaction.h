#pragma once
// PrefsTransaction: sets of several keys that reach the disk together or not
// at all.
//
// A change of the player's progress that spans keys (a purchase: the mount's
// flag and the lower balance; a win: the last kill's coins and the next open
// level) is built here and committed once: one commit and one log sync for
// the lot, durable when commit() returns. A process killed at any moment
// keeps all of it or none of it. If the disk refuses the commit, the whole
// change is held in memory and written, still as one commit, with the next
// set that gets through.
//
// Reads through the transaction see its own sets first, so a change can be
// worked out step by step (read, set, read again). Nothing is written before
// commit(); a transaction dropped without commit() writes nothing.
//
// Main thread only, like the store.

#include "platform/settings/PrefsStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sr {

class PrefsTransaction {
public:
    explicit PrefsTransaction(PrefsStore& store) : store_(store) {}
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t def);
    std::string getString(std::string_view key, std::string_view def);
    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);

    /// Writes every set made so far in one commit; the transaction is then empty.
    void commit();
    /// Keys set and not yet committed.
    std::size_t size() const { return pending_.size(); }

private:
    const PrefEntry* pending(std::string_view key) const;

    PrefsStore& store_;
    std::map<std::string, PrefEntry, std::less<>> pending_;
};

}  // namespace sr
