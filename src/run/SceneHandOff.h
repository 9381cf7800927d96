#pragma once
// SceneHandOff: how one screen leads to the next. Every screen change
// passes through the loading screen: a leaving screen writes its target
// here and loads "LoadingScene", which opens the target when its bar is
// full (menus/Loading).

#include <string>

#include "run/RunState.h"

namespace sr::game {

struct SceneHandOff {
    static inline std::string& SceneName = RunState::current().sceneName;   ///< the scene to open next; empty at start, never cleared

    /// Write the target, load the loading screen.
    static void GoTo(const std::string& target);
};

}  // namespace sr::game
