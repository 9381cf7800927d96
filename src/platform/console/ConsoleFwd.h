#pragma once
// The console's two halves by name only, for the headers that hand them on
// (each subsystem's start-up takes the commands and the reachable members).

namespace sr::console {
class Console;
class Registry;
}  // namespace sr::console
