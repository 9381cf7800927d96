#include "platform/audio/ClipLibrary.h"

#include <algorithm>

#include "platform/audio/ClipRecipes.h"
#include "platform/core/BackgroundPriority.h"
#include "platform/core/ReturnFreedMemory.h"
#include "platform/core/Threads.h"
#include "platform/core/UsableCores.h"

namespace sr {

ClipLibrary::~ClipLibrary() { finishWarming(); }

ClipLibrary& ClipLibrary::standard() {
    static ClipLibrary library(StandardClips{});
    return library;
}

std::unique_ptr<ClipLibrary> ClipLibrary::createStandard() {
    return std::unique_ptr<ClipLibrary>(new ClipLibrary(StandardClips{}));
}

ClipLibrary::ClipLibrary(StandardClips) {
    for (const synth::ClipRecipe& recipe : synth::clipRecipes()) {
        const synth::ClipRecipe* r = &recipe;  // recipes live for the whole process
        clips_.push_back(std::make_shared<AudioClip>(
            std::string(recipe.name), recipe.seconds, recipe.channels, recipe.loop, recipe.mastering.kind,
            [r](const AudioClip&) { return synth::renderRecipe(*r); }));
    }
}

void ClipLibrary::add(ClipRef clip) {
    if (!clip) return;
    for (auto& c : clips_) {
        if (c->name() == clip->name()) {
            c = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

ClipRef ClipLibrary::find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name() == name) return c;
    return nullptr;
}

std::vector<std::string_view> ClipLibrary::names() const {
    std::vector<std::string_view> out;
    for (const auto& c : clips_) out.push_back(c->name());
    return out;
}

std::size_t ClipLibrary::warmAll() {
    std::size_t made = 0;
    for (const auto& c : clips_) {
        if (!c->synthesized()) ++made;
        c->pcm();
    }
    return made;
}

void ClipLibrary::startWarming() {
    // Without threads each clip is made on the main thread when first played.
    if (!kThreadsAvailable || !warmers_.empty()) return;
    // Two workers (one on a single-core machine), the work split by size
    // (the biggest clip first to the least loaded worker): the music takes
    // one worker, the ambience and every effect the other.
    const std::size_t workers = std::min<std::size_t>(2, std::size_t(usableCores()));
    std::vector<ClipRef> bySize = clips_;
    auto size = [](const ClipRef& c) { return c->frameCount() * static_cast<std::size_t>(c->channels()); };
    std::stable_sort(bySize.begin(), bySize.end(), [&](const ClipRef& a, const ClipRef& b) { return size(a) > size(b); });
    std::vector<std::vector<ClipRef>> plans(workers);
    std::vector<std::size_t> load(workers, 0);
    for (const auto& c : bySize) {
        std::size_t w = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        plans[w].push_back(c);
        load[w] += size(c);
    }
    for (auto& plan : plans)
        warmers_.emplace_back([plan = std::move(plan)] {
            runBehindForeground();  // ahead of need: the first frames being drawn come first
            for (const auto& c : plan) c->pcm();
            // The float canvases of mastering were freed, but the allocator
            // keeps such big blocks of a worker's arena resident: hand them back.
            returnFreedMemory();
        });
}

void ClipLibrary::finishWarming() {
    for (auto& w : warmers_)
        if (w.joinable()) w.join();
    warmers_.clear();
}

}  // namespace sr
