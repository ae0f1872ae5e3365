#pragma once
// The physics parts a scene object can carry: one body and any number of
// collision shapes. Plain values, so copying an object copies them; the
// Box2D side is attached by Physics once the object lives in the world.
#include "engine/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class GameObject;

enum class BodyType { Static, Kinematic, Dynamic };
enum class ShapeKind { Circle, Box };

class RigidBody {
public:
  explicit RigidBody(BodyType type = BodyType::Dynamic) : type_(type) {}
  RigidBody(const RigidBody& o);
  RigidBody& operator=(const RigidBody&) = delete;

  BodyType type() const { return type_; }
  void setType(BodyType type);
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float g);
  // Drawing blends between the last two physics steps when set.
  bool interpolate() const { return interpolate_; }
  void setInterpolate(bool on) { interpolate_ = on; }
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool on);
  bool bullet() const { return bullet_; }
  void setBullet(bool on);

private:
  friend class Physics;
  BodyType type_;
  Vec2 velocity_{};
  float gravityScale_ = 1.0f;
  bool interpolate_ = false;
  bool fixedRotation_ = false;
  bool bullet_ = false;
  b2Body* body_ = nullptr;
  // Last two step positions, for interpolated drawing.
  Vec2 previous_{}, current_{};
};

struct Material {
  float friction = 0.0f;
  float restitution = 0.0f;
  float density = 1.0f;
};

class Collider {
public:
  static Collider box(Vec2 size, Vec2 offset = {}) {
    return Collider(ShapeKind::Box, size, 0, offset);
  }
  static Collider circle(float radius, Vec2 offset = {}) {
    return Collider(ShapeKind::Circle, {}, radius, offset);
  }
  // A copy is a new shape: it gets its own fixture once it lives in the world.
  Collider(const Collider& o);
  Collider(Collider&& o) noexcept = default;
  Collider& operator=(const Collider&) = delete;
  Collider& operator=(Collider&&) noexcept = default;

  ShapeKind kind() const { return kind_; }
  bool isSensor() const { return sensor_; }
  // Takes effect for the next physics step.
  void setSensor(bool sensor);
  // Full box size in the object's local units (scaled by the object's scale).
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  float radius() const { return radius_; }
  Vec2 offset() const { return offset_; }
  const Material& material() const { return material_; }
  void setMaterial(Material m);

private:
  friend class Physics;
  friend class GameObject;
  friend class Runtime;
  Collider(ShapeKind kind, Vec2 size, float radius, Vec2 offset)
      : kind_(kind), size_(size), radius_(radius), offset_(offset) {}
  void reshape();
  void resize();

  ShapeKind kind_;
  Vec2 size_;
  float radius_;
  Vec2 offset_;
  Material material_;
  bool sensor_ = false;
  GameObject* owner_ = nullptr;
  b2Fixture* fixture_ = nullptr;
};

} // namespace engine
