/*
 * Sets gather in a map keyed by name and reads try that map before the store, until commit() hands
 * everything to PrefsStore::setAll as one batch.
 */
#include "platform/settings/PrefsTransaction.h"

#include <utility>
#include <vector>

namespace sr {

// The pointer aims into pending_ and dangles once commit() clears the map.
const PrefEntry* PrefsTransaction::pending(std::string_view key) const {
    auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
}

// A pending value reads as the store would read it back: the other kind gives the default.
std::int32_t PrefsTransaction::getInt(std::string_view key, std::int32_t def) {
    if (const PrefEntry* entry = pending(key)) {
        // Pending integers come only from setInt, so this cast loses nothing and needs no clamp.
        return entry->kind == PrefKind::Int ? static_cast<std::int32_t>(entry->intValue) : def;
    }
    return store_.getInt(key, def);
}

std::string PrefsTransaction::getString(std::string_view key, std::string_view def) {
    if (const PrefEntry* entry = pending(key)) {
        return entry->kind == PrefKind::String ? entry->stringValue : std::string(def);
    }
    return store_.getString(key, def);
}

void PrefsTransaction::setInt(std::string_view key, std::int32_t value) {
    PrefEntry entry;
    entry.key.assign(key);
    entry.kind = PrefKind::Int;
    entry.intValue = value;
    // std::move is only a cast here, so entry.key is still intact when the map copies it.
    pending_.insert_or_assign(entry.key, std::move(entry));
}

void PrefsTransaction::setString(std::string_view key, std::string_view value) {
    PrefEntry entry;
    entry.key.assign(key);
    entry.kind = PrefKind::String;
    entry.stringValue.assign(value);
    pending_.insert_or_assign(entry.key, std::move(entry));
}

void PrefsTransaction::commit() {
    std::vector<PrefEntry> entries;
    entries.reserve(pending_.size());
    for (auto& [key, entry] : pending_) entries.push_back(std::move(entry));
    // Drops the moved-from entries before the store is called; with nothing pending, setAll gets
    // an empty list and writes nothing.
    pending_.clear();
    store_.setAll(std::move(entries));
}

}  // namespace sr
