#pragma once
// The five scenes as content: each builder creates the scene's objects and
// assigns every public field, exactly as an editor would leave them.

namespace sr {
class Engine;
}

namespace sr::content {

/// Registers every scene's builder with the engine.
void registerScenes(Engine& engine);

/// The long-lived managers (event hub, sound manager, ad manager): placed in the
/// first scene; later copies destroy themselves.
void buildManagers();

}  // namespace sr::content
