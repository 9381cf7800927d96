#pragma once
// What the console reaches in each game subsystem, one file per subsystem.
namespace sr::app {
void registerMenusMembers();   // registry/MenusRegistry.cpp
void registerHuntMembers();    // registry/HuntRegistry.cpp
void registerSoundMembers();   // registry/SoundRegistry.cpp
void registerAdsMembers();     // registry/AdsRegistry.cpp
void registerGameplayMembers(); // registry/GameplayRegistry.cpp
}  // namespace sr::app
