// The trophy book's console: `trophies` answers the run's book as its file
// holds it; `get TrophyScreen.…` and `call TrophyScreen.…` reach the screen.
#include "platform/console/Console.h"
#include "platform/console/Registry.h"
#include "platform/console/Reply.h"
#include "trophies/LevelTileStars.h"
#include "trophies/TrophiesInit.h"
#include "trophies/TrophyScreen.h"
#include "trophies/TrophyStore.h"

namespace sr::game {
namespace {

// Binds each member pointer to the literal name a console line uses; renaming a C++ member does
// not change its console name, which lives in the string.
void registerScreen(console::Registry& r) {
    const char* c = "TrophyScreen";
    r.component<TrophyScreen>(c);
    r.member(c, "Panel_Trophies", &TrophyScreen::Panel_Trophies);
    r.member(c, "pages", &TrophyScreen::pages);
    r.member(c, "txt_kills", &TrophyScreen::txt_kills);
    r.member(c, "txt_placement", &TrophyScreen::txt_placement);
    r.member(c, "txt_score", &TrophyScreen::txt_score);
    r.member(c, "txt_longest", &TrophyScreen::txt_longest);
    r.member(c, "txt_stars", &TrophyScreen::txt_stars);
    r.member(c, "txt_fastest", &TrophyScreen::txt_fastest);
    r.member(c, "txt_summary", &TrophyScreen::txt_summary);
    r.member(c, "page", &TrophyScreen::page);
    r.operation(c, "Click_Trophies", &TrophyScreen::Click_Trophies);
    r.operation(c, "Click_Back", &TrophyScreen::Click_Back);
    r.operation(c, "Click_TrophyPage", &TrophyScreen::Click_TrophyPage);
    // Filed under LevelTileStars rather than `c`, so the star rows are reached by that name and
    // not through the trophy screen.
    r.member("LevelTileStars", "rows", &LevelTileStars::rows);
}

}  // namespace

void initTrophies(console::Console& console, console::Registry& registry) {
    registerScreen(registry);
    // The handler captures nothing and looks the store up on each call, so it follows whichever
    // store is installed at that moment.
    console.add("trophies", "trophies", "the trophy book: kills per species, fastest times and stars per level",
                [](const console::Args& a) {
                    if (!a.empty()) return console::Reply::failure("usage: trophies");
                    const TrophyStore* store = TrophyStore::current();
                    // With no store installed an empty book is answered, not a failure. Mixing a
                    // reference with a temporary makes the conditional yield a copy of the book,
                    // which lives until the reply is built.
                    return console::Reply::success(trophiesToJson(store ? store->book() : TrophyBook()));
                });
}

}  // namespace sr::game
