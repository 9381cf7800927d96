#pragma once
// The riding-and-combat package: what the hunter rides and shoots with.
//
//   Horse        the mount: paces, turning, terrain, the map's edge
//   Rider        mounting (OnMounted), the weapon in hand, the trigger
//   RiderCamera  the play camera behind and above the rider
//   Aimer        the aim ray and its hit
//   Gun          chamber, reload, empty click, fire, damage, force, bullet holes
//   Bow, Arrow   draw tension, nocking, release; arrows in physical flight
//                that stick into what they hit
//   Stats, DamageReceiver, Interactable   what a hit does to a target
//   WeaponSteps  the four steps (gun fire, bow release, arrow shot, arrow
//                impact) where the game hangs its reports
//
// Built on platform/physics (ray casts, bodies), platform/input (the input
// state), platform/anim (gaits) and platform/audio. Main thread only.

#include "platform/riding/Aimer.h"
#include "platform/riding/Arrow.h"
#include "platform/riding/Bow.h"
#include "platform/riding/Gun.h"
#include "platform/riding/Horse.h"
#include "platform/riding/Rider.h"
#include "platform/riding/RiderCamera.h"
#include "platform/riding/Stats.h"
#include "platform/riding/WeaponSteps.h"
