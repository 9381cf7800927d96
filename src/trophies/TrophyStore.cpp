/*
 * Keeps the run's book and writes it through: a hunt event changes the book, then save() rewrites
 * the whole file. The RunState slot owns the store, while HuntRecord::listener holds a bare
 * pointer to it. install() therefore has to change both together.
 */
#include "trophies/TrophyStore.h"

#include "platform/core/Log.h"
#include "run/RunState.h"

namespace sr::game {
namespace {
/// The installed book: the run's (run/RunState.h), so a next Game finds none.
std::unique_ptr<TrophyStore>& installed() { return RunState::current().slot<std::unique_ptr<TrophyStore>>(); }
}  // namespace

std::unique_ptr<TrophyStore> TrophyStore::open(std::filesystem::path file) {
    std::unique_ptr<TrophyStore> s(new TrophyStore());
    TrophyFileRead read = readTrophyFile(file);
    s->book_ = std::move(read.book);
    s->loadStatus_ = read.status;
    s->file_ = std::move(file);
    return s;
}

std::unique_ptr<TrophyStore> TrophyStore::inMemory() { return std::unique_ptr<TrophyStore>(new TrophyStore()); }

std::unique_ptr<TrophyStore> TrophyStore::install(std::unique_ptr<TrophyStore> store) {
    // After the swap `store` holds the previous book, so the caller decides when it is destroyed.
    std::swap(installed(), store);
    HuntRecord::listener = installed().get();
    return store;
}

TrophyStore* TrophyStore::current() { return installed().get(); }

void TrophyStore::killTallied(const TrophyKill& kill) {
    book_.addKill(kill);
    save();
}

void TrophyStore::levelCompleted(const LevelFinish& finish) {
    book_.addFinish(finish);
    save();
}

void TrophyStore::save() {
    // Counted before the early return and the write, so in-memory books and failed saves still
    // refresh the screen.
    ++revision_;
    if (file_.empty()) return;
    if (auto err = writeTrophyFile(file_, book_))
        Log::write("Trophies: cannot save " + file_.string() + " (" + *err + "); the book lasts for this run");
}

}  // namespace sr::game
