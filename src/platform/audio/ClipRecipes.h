#pragma once
// ClipRecipes: how each named clip is made: its length and format, how it is
// mastered, and the function that draws it into a canvas.
//
// Recipes are grouped by family: interface sounds (RecipesInterface.cpp),
// weapons and impacts (RecipesWeapons.cpp), the horse and the animals
// (RecipesCreatures.cpp), the savanna ambience (RecipesAmbience.cpp) and the
// music loop (MusicLoop.cpp). Each draws with a random stream seeded from its
// own name, so every run of the game hears the same clips.

#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipMastering.h"
#include "platform/audio/Synth.h"

namespace sr::synth {

using RenderFn = void (*)(SynthCanvas& canvas, Rng& rng);

struct ClipRecipe {
    std::string_view name;
    double seconds = 1.0;       ///< the clip's length (a loop's period)
    int channels = 1;
    bool loop = false;
    double tailSeconds = 0.0;   ///< loops: how long sounds may ring past the loop point
    MasteringSpec mastering;
    RenderFn render = nullptr;
};

/// Every clip the game has, in a stable order.
const std::vector<ClipRecipe>& clipRecipes();

/// Draws and masters one recipe into interleaved PCM.
std::vector<std::int16_t> renderRecipe(const ClipRecipe& recipe);

// Render functions, one per clip.
void renderBtnClick(SynthCanvas&, Rng&);
void renderType1(SynthCanvas&, Rng&);
void renderType2(SynthCanvas&, Rng&);
void renderUnlock(SynthCanvas&, Rng&);
void renderCoinsCollect(SynthCanvas&, Rng&);

void renderShootSlow(SynthCanvas&, Rng&);
void renderBloodHit(SynthCanvas&, Rng&);
void renderArrowThrow(SynthCanvas&, Rng&);
void renderGunshot(SynthCanvas&, Rng&);
void renderGunEmpty(SynthCanvas&, Rng&);
void renderBowDraw(SynthCanvas&, Rng&);
void renderBowRelease(SynthCanvas&, Rng&);
void renderArrowImpact(SynthCanvas&, Rng&);

void renderHoovesWalk(SynthCanvas&, Rng&);
void renderHoovesGallop(SynthCanvas&, Rng&);
void renderHorseSnort(SynthCanvas&, Rng&);
void renderHorseNeigh(SynthCanvas&, Rng&);
void renderLionRoar(SynthCanvas&, Rng&);
void renderElephantTrumpet(SynthCanvas&, Rng&);
void renderZebraBray(SynthCanvas&, Rng&);
void renderBuffaloBellow(SynthCanvas&, Rng&);
void renderCheetahChirp(SynthCanvas&, Rng&);
void renderRhinoSnort(SynthCanvas&, Rng&);
void renderGazelleSnort(SynthCanvas&, Rng&);
void renderGorillaHoot(SynthCanvas&, Rng&);
void renderHyenaWhoop(SynthCanvas&, Rng&);
void renderCrocodileGrowl(SynthCanvas&, Rng&);
void renderTigerRoar(SynthCanvas&, Rng&);
void renderHippoHonk(SynthCanvas&, Rng&);
void renderCamelGroan(SynthCanvas&, Rng&);

void renderSavannaAmbience(SynthCanvas&, Rng&);
void renderBgMusic1(SynthCanvas&, Rng&);

}  // namespace sr::synth
