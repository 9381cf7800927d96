/*
 * Gives each recipe in ClipRecipes.cpp the one string that ties its parts together: makeRecipes()
 * stores it, ClipLibrary::find() compares it, and renderRecipe() seeds the clip's random stream
 * from it. The match is exact, so "BtnClick", "type_1" and "bloodHit" keep their mixed spelling.
 * Changing a string therefore breaks lookups by the old name and also reseeds the clip's random
 * stream. The recipes hold views of these literals, which is sound because literals last for the
 * whole process.
 */
#pragma once
// ClipNames: the names of the game's synthesized clips, as content assigns
// them and as the console's `sounds` command reports them.

namespace sr::clipnames {

// The sound manager's clips.
inline constexpr const char* kBtnClick = "BtnClick";
// Also a loop: 30 seconds in stereo, with 4 seconds of tail folded back onto its start.
inline constexpr const char* kBgMusic1 = "BgMusic_1";
inline constexpr const char* kType1 = "type_1";
inline constexpr const char* kType2 = "type_2";
inline constexpr const char* kUnlock = "unlock";
inline constexpr const char* kCoinsCollect = "CoinsCollect";
inline constexpr const char* kShootSlow = "shoot_slow";
inline constexpr const char* kBloodHit = "bloodHit";
inline constexpr const char* kArrowThrow = "ArrowThrow";

// The riding-and-combat package's own sounds.
inline constexpr const char* kGunshot = "gunshot";
inline constexpr const char* kGunEmpty = "gun_empty";
inline constexpr const char* kBowDraw = "bow_draw";
inline constexpr const char* kBowRelease = "bow_release";
inline constexpr const char* kArrowImpact = "arrow_impact";
inline constexpr const char* kHoovesWalk = "hooves_walk";      ///< loop
inline constexpr const char* kHoovesGallop = "hooves_gallop";  ///< loop
inline constexpr const char* kHorseSnort = "horse_snort";
inline constexpr const char* kHorseNeigh = "horse_neigh";
// The other stereo clip besides the music; the hoof loops are mono.
inline constexpr const char* kSavannaAmbience = "savanna_ambience";  ///< loop

// Animal calls.
inline constexpr const char* kLionRoar = "lion_roar";
inline constexpr const char* kElephantTrumpet = "elephant_trumpet";
inline constexpr const char* kZebraBray = "zebra_bray";
inline constexpr const char* kBuffaloBellow = "buffalo_bellow";
inline constexpr const char* kCheetahChirp = "cheetah_chirp";
inline constexpr const char* kRhinoSnort = "rhino_snort";
inline constexpr const char* kGazelleSnort = "gazelle_snort";
inline constexpr const char* kGorillaHoot = "gorilla_hoot";
inline constexpr const char* kHyenaWhoop = "hyena_whoop";
inline constexpr const char* kCrocodileGrowl = "crocodile_growl";
inline constexpr const char* kTigerRoar = "tiger_roar";
inline constexpr const char* kHippoHonk = "hippo_honk";
inline constexpr const char* kCamelGroan = "camel_groan";

}  // namespace sr::clipnames
