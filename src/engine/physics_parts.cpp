/*
 * Setters store the value in the part first, so it holds without a Box2D side, then pass it on if
 * one is attached. Body settings and the sensor flag reach Box2D at once. Size and material
 * changes only mark the owning object for the next physics step.
 */
#include "engine/physics_parts.h"

#include "engine/box2d_types.h"
#include "engine/game_object.h"

namespace engine {
// Goes through velocity(), so the copy of a moving body starts at its present speed; body_ stays
// null.
RigidBody::RigidBody(const RigidBody& o)
    : type_(o.type_), velocity_(o.velocity()), gravityScale_(o.gravityScale_),
      interpolate_(o.interpolate_), fixedRotation_(o.fixedRotation_), bullet_(o.bullet_) {}

void RigidBody::setType(BodyType type) {
  type_ = type;
  if (body_) {
    body_->SetType(toBox2d(type));
    body_->SetAwake(true);
  }
}

// With a body attached, velocity_ is just the last speed set, and the step may have changed it
// since.
Vec2 RigidBody::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody::setVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void RigidBody::setGravityScale(float g) {
  gravityScale_ = g;
  if (body_) body_->SetGravityScale(g);
}

void RigidBody::setFixedRotation(bool on) {
  fixedRotation_ = on;
  if (body_) body_->SetFixedRotation(on);
}

void RigidBody::setBullet(bool on) {
  bullet_ = on;
  if (body_) body_->SetBullet(on);
}

// owner_ and fixture_ stay null: the copy's new owner must be set by whoever stores it.
Collider::Collider(const Collider& o)
    : kind_(o.kind_), size_(o.size_), radius_(o.radius_), offset_(o.offset_),
      material_(o.material_), sensor_(o.sensor_) {}

void Collider::setSensor(bool sensor) {
  sensor_ = sensor;
  if (fixture_) fixture_->SetSensor(sensor);
}

void Collider::setSize(Vec2 size) {
  size_ = size;
  resize();
}

void Collider::setMaterial(Material m) {
  material_ = m;
  reshape();
}

void Collider::reshape() {
  // The fixture is rebuilt at the next physics step.
  if (owner_) {
    owner_->shapesDirty_ = true;
    owner_->markPhysicsDirty();
  }
}

void Collider::resize() {
  // The fixture takes the new size at the next physics step.
  if (owner_) {
    owner_->sizesDirty_ = true;
    owner_->markPhysicsDirty();
  }
}

} // namespace engine
