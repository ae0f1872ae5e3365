#pragma once
// Box2D 2.2.1 (JUCE's copy, built by the project from Debian's
// juce-modules-source-data) under the Box2D 2.4 calls the physics of the
// engine was written for. The game runs this one library everywhere: the
// desktop, headless runs, the prover and the browser, so a recording or a
// proof made on one replays on all of them.
//
// What maps to what (2.4 -> 2.2):
//   <box2d/box2d.h>                    -> "box2d/Box2D.h" (after the JUCE names)
//   b2BodyDef::userData.pointer        -> b2BodyDef::userData, a void*: setOwner()
//   b2FixtureDef::userData.pointer     -> b2FixtureDef::userData, a void*: setOwner()
//   b2Fixture::GetUserData().pointer   -> b2Fixture::GetUserData(): ownerPointer()
//   b2Body::IsEnabled / SetEnabled     -> b2Body::IsActive / SetActive: isEnabled(), setEnabled()
//   b2FixtureDef::restitutionThreshold -> the library's b2_velocityThreshold (see below)
//   everything else the engine calls (b2World::Step, CreateBody,
//   DestroyBody, SetContactListener/Filter, SetAllowSleeping, b2Fixture::
//   Refilter, SetSensor, b2Body::SetTransform, SetType, SetBullet, ...) has
//   the same name and meaning in both.
//
// Differences that matter to the game:
//   - User data is one void* per body and fixture; 2.4's is a struct whose
//     `pointer` field the engine filled with the owning object. Same value.
//   - Restitution threshold: 2.4 lets each fixture set it and the engine
//     set 0 (bounce at any closing speed); 2.2 has one for the whole world,
//     b2_velocityThreshold in its settings (1 m/s). The library is built
//     with it at 0 (library_prelude.h), so bounces are as before: without
//     that, a ball meeting a wall at a grazing angle would slide along it.
//   - Contact callbacks: the same BeginContact and ShouldCollide, called
//     during b2World::Step for solid and sensor fixtures alike; the engine
//     queues them and calls the behaviours after the step, as before.
//   - Solver iterations: Step(dt, 8, 3) as before, the same velocity and
//     position iterations; what one iteration does differs in its details
//     between the releases, so the same game plays out differently from
//     2.4.1: levels, proofs and recordings are of this physics only
//     (Physics::kVersion).
//   - 2.2's profile timers are bound to no-ops (quiet_timer.cpp).
#include "engine/box2d/juce_names.h"

#include "box2d/Box2D.h"

namespace engine {

template <typename Def> void setOwner(Def& def, const void* owner) {
  def.userData = const_cast<void*>(owner);
}

inline void* ownerPointer(const b2Fixture* f) { return f->GetUserData(); }

inline bool isEnabled(const b2Body* b) { return b->IsActive(); }

inline void setEnabled(b2Body* b, bool on) { b->SetActive(on); }

} // namespace engine
