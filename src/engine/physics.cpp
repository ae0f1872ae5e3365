#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/box2d_types.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {
namespace {

GameObject* ownerOf(const b2Fixture* f) { return static_cast<GameObject*>(ownerPointer(f)); }

// Shapes never shrink to nothing: a zero-size polygon is invalid in Box2D,
// and objects grow in from scale 0.
constexpr float kMinExtent = 0.002f;

} // namespace

struct Physics::Listener final : b2ContactListener {
  explicit Listener(Physics& p) : physics(p) {}
  void BeginContact(b2Contact* c) override {
    const b2Fixture* a = c->GetFixtureA();
    const b2Fixture* b = c->GetFixtureB();
    physics.pending_.push_back({ownerOf(a), ownerOf(b), a->IsSensor() || b->IsSensor()});
  }
  Physics& physics;
};

struct Physics::Filter final : b2ContactFilter {
  explicit Filter(Physics& p) : physics(p) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return physics.layersCollide(ownerOf(a)->layer(), ownerOf(b)->layer());
  }
  Physics& physics;
};

Physics::Physics(Runtime& rt)
    : rt_(rt), world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(std::make_unique<Listener>(*this)), filter_(std::make_unique<Filter>(*this)) {
  for (auto& row : matrix_) row.fill(true);
  layerNames_.emplace_back("Default");
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  // Bodies moved by code would otherwise fall asleep and stop meeting others.
  world_->SetAllowSleeping(false);
  pending_.reserve(64);
  dispatching_.reserve(64);
  // Room for a full field, its balls and pickups, before any list grows.
  dirty_.reserve(512);
  moving_.reserve(128);
}

Physics::~Physics() = default;

int Physics::layer(std::string_view name) {
  for (std::size_t i = 0; i < layerNames_.size(); ++i)
    if (layerNames_[i] == name) return static_cast<int>(i);
  if (layerNames_.size() >= kMaxLayers) return 0;
  layerNames_.emplace_back(name);
  return static_cast<int>(layerNames_.size() - 1);
}

void Physics::setLayerCollision(int a, int b, bool collide) {
  if (matrix_[a][b] == collide) return;
  matrix_[a][b] = matrix_[b][a] = collide;
  // Existing contacts are filtered again from the next step on.
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void Physics::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

int Physics::bodyCount() const { return world_->GetBodyCount(); }

void Physics::markDirty(GameObject& o) {
  if (&o == writingBack_) return;
  o.physicsDirty_ = true;
  dirty_.push_back(&o);
}

void Physics::layerChanged(GameObject& o) {
  if (!o.body_ && o.colliders_.empty()) return;
  for (auto& c : o.colliders_)
    if (c.fixture_) c.fixture_->Refilter();
}

void Physics::removed(GameObject& o) {
  if (o.physicsDirty_) std::erase(dirty_, &o);
  o.physicsDirty_ = false;
  b2Body* body = o.body_ ? o.body_->body_ : nullptr;
  for (auto& c : o.colliders_)
    if (!body && c.fixture_) body = c.fixture_->GetBody();
  if (!body) return;
  world_->DestroyBody(body);
  if (o.body_) o.body_->body_ = nullptr;
  for (auto& c : o.colliders_) c.fixture_ = nullptr;
  std::erase(moving_, &o);
}

void Physics::createBody(GameObject& o) {
  b2BodyDef def;
  const Vec3 p = o.position();
  def.position.Set(p.x, p.y);
  def.angle = o.rotation() * kDegToRad;
  setOwner(def, &o);
  if (o.body_) {
    const RigidBody& rb = *o.body_;
    def.type = toBox2d(rb.type_);
    def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.fixedRotation_;
    def.bullet = rb.bullet_;
  }
  b2Body* body = world_->CreateBody(&def);
  if (o.body_) {
    o.body_->body_ = body;
    o.body_->previous_ = o.body_->current_ = {p.x, p.y};
    // Every body is followed: its type may change while it lives.
    moving_.push_back(&o);
  }
  buildFixtures(o, body);
  if (!o.body_ && o.colliders_.empty()) return;
  // A static body made only for shapes is found through its fixtures.
}

void Physics::destroyFixtures(GameObject& o) {
  for (auto& c : o.colliders_)
    if (c.fixture_) {
      c.fixture_->GetBody()->DestroyFixture(c.fixture_);
      c.fixture_ = nullptr;
    }
}

void Physics::buildFixtures(GameObject& o, b2Body* body) {
  if (!body) body = o.body_ ? o.body_->body_ : nullptr;
  if (!body) {
    // Shapes only: a static body owned through the first fixture.
    for (auto& c : o.colliders_)
      if (c.fixture_) body = c.fixture_->GetBody();
  }
  destroyFixtures(o);
  const Vec3 s3 = o.lossyScale();
  o.builtScale_ = {s3.x, s3.y};
  o.shapesDirty_ = false;
  o.sizesDirty_ = false;
  if (!body) return;
  for (auto& c : o.colliders_) {
    b2FixtureDef fd;
    b2PolygonShape box;
    b2CircleShape circle;
    b2Shape& shape = c.kind_ == ShapeKind::Box ? static_cast<b2Shape&>(box) : circle;
    shapeOf(c, s3, shape);
    fd.shape = &shape;
    fd.isSensor = c.sensor_;
    fd.friction = c.material_.friction;
    // Bounces keep their energy at any speed: the library is built with no
    // restitution threshold (box2d_2_2_adapter.h).
    fd.restitution = c.material_.restitution;
    fd.density = c.material_.density;
    setOwner(fd, &o);
    c.fixture_ = body->CreateFixture(&fd);
  }
}

void Physics::syncIn(GameObject& o) {
  o.physicsDirty_ = false;
  b2Body* body = o.body_ ? o.body_->body_ : nullptr;
  if (!body)
    for (auto& c : o.colliders_)
      if (c.fixture_) body = c.fixture_->GetBody();
  if (!body) {
    if (!o.body_ && o.colliders_.empty()) return;
    createBody(o);
    body = o.body_ ? o.body_->body_ : o.colliders_.front().fixture_->GetBody();
  }
  const bool enabled = o.activeInHierarchy();
  if (isEnabled(body) != enabled) setEnabled(body, enabled);
  const Vec3 p = o.position();
  const float angle = o.rotation() * kDegToRad;
  if (body->GetPosition() != b2Vec2(p.x, p.y) || body->GetAngle() != angle) {
    body->SetTransform({p.x, p.y}, angle);
    body->SetAwake(true);
    if (o.body_) o.body_->previous_ = o.body_->current_ = {p.x, p.y};
  }
  const Vec3 s = o.lossyScale();
  if (o.shapesDirty_)
    buildFixtures(o);
  else if (o.sizesDirty_ || o.builtScale_ != Vec2{s.x, s.y})
    resizeFixtures(o, body);
}

void Physics::shapeOf(const Collider& c, Vec3 scale, b2Shape& shape) {
  const Vec2 s{std::fabs(scale.x), std::fabs(scale.y)};
  const b2Vec2 off(c.offset_.x * scale.x, c.offset_.y * scale.y);
  if (c.kind_ == ShapeKind::Box) {
    static_cast<b2PolygonShape&>(shape).SetAsBox(std::max(c.size_.x * s.x / 2, kMinExtent),
                                                 std::max(c.size_.y * s.y / 2, kMinExtent), off, 0);
  } else {
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_radius = std::max(c.radius_ * std::max(s.x, s.y), kMinExtent);
    circle.m_p = off;
  }
}

void Physics::resizeFixtures(GameObject& o, b2Body* body) {
  for (const auto& c : o.colliders_)
    if (!c.fixture_) return buildFixtures(o);
  // In place: a new fixture would end the contacts it is in and begin them
  // again (a ball growing in on the paddle would hit it every step).
  const Vec3 s3 = o.lossyScale();
  for (auto& c : o.colliders_) shapeOf(c, s3, *c.fixture_->GetShape());
  o.builtScale_ = {s3.x, s3.y};
  o.sizesDirty_ = false;
  body->ResetMassData();
  // Moves the broad-phase boxes to the new size.
  body->SetTransform(body->GetPosition(), body->GetAngle());
}

void Physics::step(float dt) {
  // Index loop: syncing never adds to the list, but keep it obvious.
  for (std::size_t i = 0; i < dirty_.size(); ++i) syncIn(*dirty_[i]);
  dirty_.clear();
  for (GameObject* o : moving_) o->body_->previous_ = o->body_->current_;
  world_->Step(dt, 8, 3);
  syncOut();
}

bool Physics::moving() const {
  if (!dirty_.empty() || !pending_.empty()) return true;
  for (const GameObject* o : moving_) {
    const b2Body* b = o->body_->body_;
    if (!b || !isEnabled(b) || !b->IsAwake() || b->GetType() == b2_staticBody) continue;
    if (b->GetLinearVelocity() != b2Vec2_zero || b->GetAngularVelocity() != 0.0f) return true;
    // A dynamic body that gravity pulls moves even from standing still.
    if (b->GetType() == b2_dynamicBody && b->GetGravityScale() != 0.0f &&
        world_->GetGravity() != b2Vec2_zero)
      return true;
  }
  return false;
}

void Physics::syncOut() {
  for (GameObject* o : moving_) {
    RigidBody& rb = *o->body_;
    const b2Vec2 p = rb.body_->GetPosition();
    rb.current_ = {p.x, p.y};
    // Kinematic bodies move by their velocity too; static ones never move.
    if (rb.type_ == BodyType::Static || !isEnabled(rb.body_)) continue;
    const Vec3 old = o->position();
    const float angle = rb.body_->GetAngle();
    const bool moved = old.x != p.x || old.y != p.y;
    const bool turned = !rb.fixedRotation_ && std::fabs(angle - o->rotation() * kDegToRad) > 1e-6f;
    // A body at rest writes nothing, so its children are not moved for nothing.
    if (!moved && !turned) continue;
    // Write the simulated pose back without queueing the object again.
    writingBack_ = o;
    if (moved) o->setPosition({p.x, p.y, old.z});
    if (turned) o->setRotation(angle / kDegToRad);
    writingBack_ = nullptr;
  }
}

void Physics::dispatchContacts() {
  // Hooks may start new steps' worth of contacts only in a later step, so
  // swap out the queue before calling them.
  std::swap(pending_, dispatching_);
  for (const Pending& c : dispatching_) {
    for (int side = 0; side < 2; ++side) {
      GameObject& self = side == 0 ? *c.a : *c.b;
      GameObject& other = side == 0 ? *c.b : *c.a;
      if (!self.activeInHierarchy()) continue;
      auto& list = self.behaviours_;
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (c.sensor)
          list[i]->onOverlapBegin(other);
        else
          list[i]->onContactBegin(other);
      }
    }
  }
  dispatching_.clear();
}

Vec3 Physics::drawPosition(const GameObject& o, float alpha) const {
  const Vec3 p = o.position();
  if (!o.body_ || !o.body_->interpolate_ || !o.body_->body_) return p;
  const Vec2 a = o.body_->previous_, b = o.body_->current_;
  return {a.x + (b.x - a.x) * alpha, a.y + (b.y - a.y) * alpha, p.z};
}

} // namespace engine
