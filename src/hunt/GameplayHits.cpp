// Hit resolution: the listeners on the event hub that turn the weapons'
// reports into spent bullets, dead animals and the kill cameras.
#include "hunt/Gameplay.h"

namespace sr::game {

// [SECTION] Spent shots ------------------------------------------------------------------

void Gameplay::OnShotSpent() {
    --bullet_counter;  // no lower bound: the offer opens only when it becomes exactly 0
    showBulletCount();
    // For the bow this runs at the release, before the arrow flies: the offer
    // opens as the last arrow leaves the bow, whatever it then hits.
    if (bullet_counter == 0) Show_GetMoreBullet_RewardedVideo();
}

}  // namespace sr::game
