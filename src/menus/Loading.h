#pragma once
// Loading: the loading screen. Every screen change writes its target into
// `SceneName` and loads "LoadingScene"; this screen then opens the target.

#include <string>

#include "platform/core/Component.h"

namespace sr::game {

class Loading : public ComponentOf<Loading> {
public:
    static inline std::string SceneName;   ///< the scene to open next; empty at start, never cleared

    /// The hand-off every leaving screen uses: write the target, load the loading screen.
    static void GoTo(const std::string& target);

    void onStart() override;
    Sequence OpenTarget();
};

}  // namespace sr::game
