#pragma once
// The hunt world's builders, one file each (HuntWorldContent.cpp calls them
// in this order: the map, the mounts and the rider, the animals).

#include "content/scenes/HuntScene.h"
#include "content/scenes/HuntWorldAssets.h"

namespace sr::content::huntworld {

void buildMap(const HuntAssets& assets);                       // HuntWorldMap.cpp
void buildRiders(const HuntAssets& assets, HuntWorld& world);  // HuntWorldRiders.cpp
void buildAnimals(const HuntAssets& assets, HuntWorld& world); // HuntWorldAnimals.cpp

}  // namespace sr::content::huntworld
