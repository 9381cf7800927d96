#pragma once
// Console commands of the subsystems, one file each (the standard commands
// are app/ConsoleCommands.cpp).
namespace sr::app {
class Game;
void registerSoundCommands(Game& game);   // commands/SoundCommands.cpp: sounds
void registerAdsCommands(Game& game);     // commands/AdsCommands.cpp: ads …, app pause|resume, clock advance
void registerHuntCommands(Game& game);    // commands/HuntCommands.cpp: animals, mount, weapon, aim, fire, draw, release, ride, look
void registerRenderCommands(Game& game);  // commands/RenderCommands.cpp: screenshot
void registerOptionsCommands(Game& game); // commands/OptionsCommands.cpp: options get|set|list|reset, scope on|off
}  // namespace sr::app
