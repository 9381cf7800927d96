#include "hunt/LevelManager.h"

#include "hunt/WanderingAI.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"
#include "run/LevelInfo.h"

namespace sr::game {

void LevelManager::onStart() { startSequence(GenterateAnimal()); }

Sequence LevelManager::GenterateAnimal() {
    // A copy of the list: the level record is the menus', and stays as it is.
    const std::vector<std::string> targets = runLevel().Target;
    for (const std::string& name : targets) {
        const int count = static_cast<int>(All_Animal.size());
        // No templates at all: nothing can be spawned (and there is no
        // position to sample from).
        if (count == 0) co_return;
        // The last template is never a spawn point; with one, it is the first.
        const int i = Random::range(0, count - 1);
        SceneObject* spawnPoint = All_Animal[static_cast<std::size_t>(i)].get();
        if (!spawnPoint) continue;
        nav::SampleResult at =
            Navigation::samplePosition(spawnPoint->transform().position(), kSpawnSearchMetres, kSpawnAreaMask);
        if (!at.found) continue;
        SceneObject* species = nullptr;
        for (const Ref<SceneObject>& t : All_Animal)
            if (t && t->name() == name) {
                species = t.get();
                break;
            }
        if (species) {
            Ref<SceneObject> copy = SceneObject::clone(*species, at.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            copy->setName(species->name());
            copy->setActive(true);
            if (auto* wander = copy->getComponent<WanderingAI>())
                if (SceneObject* marker = wander->Green_Cirle.get()) marker->setActive(true);
            species->setActive(false);
        }
        co_await waitSeconds(kSpawnSpacingSeconds);
    }
}

}  // namespace sr::game
