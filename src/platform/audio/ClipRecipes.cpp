/*
 * Holds the table of clip recipes and turns one of them into finished PCM. Two small builders, one
 * for one-shots and one for loops, fill in the fields that must agree, and the table is built once
 * and then shared read-only. Rendering allocates a canvas, lets the recipe's function draw into it
 * with a freshly seeded random stream, and passes the result to master(). Since a render shares no
 * mutable state here, different clips can be made on several threads at once.
 */
#include "platform/audio/ClipRecipes.h"

#include "platform/audio/ClipNames.h"

namespace sr::synth {

namespace {

// Leaves channels at 1 and tailSeconds at 0, so a one-shot is mono and has to end within its
// length. The fades are upper limits, as fadeEnds() caps each at a fifth of the clip: BtnClick
// asks for 0.02 s of fade-out but gets 0.08 / 5 = 0.016 s.
ClipRecipe oneShot(std::string_view name, double seconds, ClipKind kind, RenderFn render,
                   float trimDb = 0.0f, float fadeInSeconds = 0.002f, float fadeOutSeconds = 0.03f) {
    ClipRecipe r;
    r.name = name;
    r.seconds = seconds;
    r.render = render;
    r.mastering = {.kind = kind, .loop = false, .trimDb = trimDb, .fadeInSeconds = fadeInSeconds,
                   .fadeOutSeconds = fadeOutSeconds};
    return r;
}

// Takes no fade times because master() skips the fades for loops; fading the ends would put a dip
// at the loop point.
ClipRecipe loop(std::string_view name, double seconds, int channels, double tailSeconds, ClipKind kind,
                RenderFn render, float trimDb = 0.0f) {
    ClipRecipe r;
    r.name = name;
    r.seconds = seconds;
    r.channels = channels;
    // Set here and again in the mastering spec below. This flag gives the canvas room for the tail
    // and marks the clip as looping; the other makes master() fold the tail. They must agree, or
    // the tail is drawn and then lost.
    r.loop = true;
    r.tailSeconds = tailSeconds;
    r.render = render;
    r.mastering = {.kind = kind, .loop = true, .trimDb = trimDb};
    return r;
}

std::vector<ClipRecipe> makeRecipes() {
    using namespace clipnames;
    using K = ClipKind;
    // Trims are added to the target of the clip's kind: type_1 aims for -23 - 1 = -24 dBFS, unless
    // the peak ceiling holds it lower.
    return {
        // The sound manager's clips. Fade-ins are short where the attack is the sound.
        oneShot(kBtnClick, 0.08, K::Interface, renderBtnClick, 0.0f, 0.0005f, 0.02f),
        loop(kBgMusic1, 30.0, 2, 4.0, K::Music, renderBgMusic1),
        oneShot(kType1, 0.1, K::Interface, renderType1, -1.0f, 0.0005f, 0.02f),
        oneShot(kType2, 0.1, K::Interface, renderType2, -1.0f, 0.0005f, 0.02f),
        oneShot(kUnlock, 1.6, K::Effect, renderUnlock, -2.0f, 0.002f, 0.15f),
        oneShot(kCoinsCollect, 0.9, K::Effect, renderCoinsCollect, -2.0f, 0.0005f, 0.12f),
        oneShot(kShootSlow, 3.6, K::Effect, renderShootSlow, 1.0f, 0.003f, 0.5f),
        oneShot(kBloodHit, 0.42, K::Effect, renderBloodHit, 0.0f, 0.001f, 0.08f),
        oneShot(kArrowThrow, 0.5, K::Effect, renderArrowThrow, -2.0f, 0.005f, 0.05f),
        // The riding package.
        oneShot(kGunshot, 1.4, K::Effect, renderGunshot, 1.0f, 0.0003f, 0.3f),
        oneShot(kGunEmpty, 0.12, K::Effect, renderGunEmpty, -6.0f, 0.0003f, 0.03f),
        oneShot(kBowDraw, 0.95, K::Effect, renderBowDraw, -5.0f, 0.01f, 0.08f),
        oneShot(kBowRelease, 0.75, K::Effect, renderBowRelease, -1.0f, 0.0005f, 0.1f),
        oneShot(kArrowImpact, 0.45, K::Effect, renderArrowImpact, -1.0f, 0.0005f, 0.08f),
        loop(kHoovesWalk, 2.2, 1, 0.4, K::Footsteps, renderHoovesWalk),
        loop(kHoovesGallop, 1.68, 1, 0.4, K::Footsteps, renderHoovesGallop, 1.0f),
        oneShot(kHorseSnort, 0.8, K::Creature, renderHorseSnort, -2.0f, 0.005f, 0.08f),
        oneShot(kHorseNeigh, 1.7, K::Creature, renderHorseNeigh, 0.0f, 0.01f, 0.12f),
        loop(kSavannaAmbience, 20.0, 2, 1.0, K::Ambience, renderSavannaAmbience),
        // Animal calls.
        oneShot(kLionRoar, 2.9, K::Creature, renderLionRoar, 1.0f, 0.01f, 0.3f),
        oneShot(kElephantTrumpet, 1.9, K::Creature, renderElephantTrumpet, 0.0f, 0.01f, 0.25f),
        oneShot(kZebraBray, 1.4, K::Creature, renderZebraBray, 0.0f, 0.005f, 0.1f),
        oneShot(kBuffaloBellow, 1.7, K::Creature, renderBuffaloBellow, 0.0f, 0.01f, 0.2f),
        oneShot(kCheetahChirp, 1.1, K::Creature, renderCheetahChirp, -1.0f, 0.003f, 0.08f),
        oneShot(kRhinoSnort, 0.95, K::Creature, renderRhinoSnort, 0.0f, 0.005f, 0.1f),
        oneShot(kGazelleSnort, 0.55, K::Creature, renderGazelleSnort, -1.0f, 0.002f, 0.06f),
        oneShot(kGorillaHoot, 2.0, K::Creature, renderGorillaHoot, 0.0f, 0.01f, 0.12f),
        oneShot(kHyenaWhoop, 2.1, K::Creature, renderHyenaWhoop, 0.0f, 0.01f, 0.2f),
        oneShot(kCrocodileGrowl, 1.5, K::Creature, renderCrocodileGrowl, 0.0f, 0.02f, 0.15f),
        oneShot(kTigerRoar, 2.3, K::Creature, renderTigerRoar, 1.0f, 0.01f, 0.3f),
        oneShot(kHippoHonk, 1.6, K::Creature, renderHippoHonk, 0.0f, 0.01f, 0.12f),
        oneShot(kCamelGroan, 1.7, K::Creature, renderCamelGroan, 0.0f, 0.01f, 0.15f),
    };
}

}  // namespace

// The vector must stay unchanged once built, since ClipLibrary keeps pointers to its elements.
const std::vector<ClipRecipe>& clipRecipes() {
    static const std::vector<ClipRecipe> recipes = makeRecipes();
    return recipes;
}

std::vector<std::int16_t> renderRecipe(const ClipRecipe& recipe) {
    // The tail is extra room behind the clip's own frames; master() returns the clip's frames
    // alone, so the loop's length stays exact.
    SynthCanvas canvas(framesFor(recipe.seconds), recipe.channels,
                       recipe.loop ? framesFor(recipe.tailSeconds) : 0);
    // A new stream on each call, so the samples don't depend on which clips were made before or on
    // which thread.
    Rng rng = Rng::forName(recipe.name);
    if (recipe.render) recipe.render(canvas, rng);
    return master(canvas, recipe.mastering);
}

}  // namespace sr::synth
