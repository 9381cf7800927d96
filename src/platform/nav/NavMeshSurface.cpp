/*
 * Enrolls the surface with its scene's NavSystem while enabled; leaving looks the system up
 * without creating one.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/nav/NavSystem.h"

namespace sr {

void NavMeshSurface::onEnable() { NavSystem::of(object()).add(*this); }

void NavMeshSurface::onDisable() {
    if (Scene* s = object().scene())
        if (NavSystem* n = s->findSystem<NavSystem>()) n->remove(*this);
}

}  // namespace sr
