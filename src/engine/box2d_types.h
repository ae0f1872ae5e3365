#pragma once
// Conversions between the runtime's physics types and Box2D's, shared by
// the adapter's files.
#include "engine/box2d/box2d_2_2_adapter.h"

#include "engine/physics_parts.h"

namespace engine {

inline b2BodyType toBox2d(BodyType t) {
  switch (t) {
  case BodyType::Static: return b2_staticBody;
  case BodyType::Kinematic: return b2_kinematicBody;
  case BodyType::Dynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}

} // namespace engine
