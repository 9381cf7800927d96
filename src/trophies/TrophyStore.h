#pragma once
// TrophyStore: the run's trophy book. Opened once at start-up from its file
// (TrophyFile.h), it is the hunt's record listener (run/HuntRecord.h): each
// tallied kill and completed level goes into the book and the file is saved
// at once. If the file cannot be written, a log line says so and the book
// lasts for this run.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "run/HuntRecord.h"
#include "trophies/TrophyBook.h"
#include "trophies/TrophyFile.h"

namespace sr::game {

class TrophyStore final : public HuntRecord {
public:
    /// Reads `file` and keeps saving there.
    static std::unique_ptr<TrophyStore> open(std::filesystem::path file);
    /// An empty book, saved nowhere (tests).
    static std::unique_ptr<TrophyStore> inMemory();

    /// Makes `store` the run's book and the hunt's record listener (null
    /// uninstalls); returns the previous one.
    static std::unique_ptr<TrophyStore> install(std::unique_ptr<TrophyStore> store);
    static TrophyStore* current();

    const TrophyBook& book() const { return book_; }
    const std::filesystem::path& file() const { return file_; }
    TrophyFileStatus loadStatus() const { return loadStatus_; }
    /// Counts changes (the trophy screen refreshes when it moves).
    std::uint64_t revision() const { return revision_; }

    void killTallied(const TrophyKill& kill) override;
    void levelCompleted(const LevelFinish& finish) override;

private:
    TrophyStore() = default;
    void save();

    TrophyBook book_;
    std::filesystem::path file_;  ///< empty: in memory
    TrophyFileStatus loadStatus_ = TrophyFileStatus::Missing;
    std::uint64_t revision_ = 0;
};

}  // namespace sr::game
