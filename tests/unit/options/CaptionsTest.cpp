// Captions word every sound worth a caption: the animals' calls as the
// species table words them, the game's own sounds as before, nothing else.
#include <gtest/gtest.h>

#include <string>

#include "options/Captions.h"
#include "platform/audio/ClipNames.h"
#include "run/SpeciesTable.h"

namespace sr::game {
namespace {

TEST(Captions, EachAnimalCallIsCaptionedAsItsSpeciesRowSays) {
    int calls = 0;
    for (const SpeciesRow& row : kSpeciesTable) {
        if (row.callClip.empty()) continue;
        ++calls;
        EXPECT_EQ(Captions::captionFor(row.callClip), row.callCaption) << row.name;
    }
    EXPECT_EQ(calls, 3);
}

TEST(Captions, EveryCaptionedClipAndSomeThatAreNot) {
    using namespace clipnames;
    const std::pair<const char*, std::string> cases[] = {
        {kGunshot, "[Gunshot]"},
        {kShootSlow, "[Gunshot, slow motion]"},
        {kGunEmpty, "[Empty click: no bullets]"},
        {kBowRelease, "[Arrow loosed]"},
        {kArrowThrow, "[Arrow flies]"},
        {kLionRoar, "[A lion roars]"},
        {kElephantTrumpet, "[An elephant trumpets]"},
        {kZebraBray, "[A zebra brays]"},
        {kHorseNeigh, "[Your horse neighs]"},
        {kUnlock, "[Unlock chime]"},
        {kBtnClick, ""},
        {kHoovesWalk, ""},
        {"", ""},
        {"Zebra", ""},   // a species' name is not its call
        {"ZEBRA_BRAY", ""},
    };
    for (const auto& [clip, caption] : cases) EXPECT_EQ(Captions::captionFor(clip), caption) << '"' << clip << '"';
}

}  // namespace
}  // namespace sr::game
