#include "engine/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace engine {
namespace {

Vec3 rotate(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float safeDiv(float a, float b) { return b != 0.0f ? a / b : a; }

} // namespace

GameObject::GameObject(Runtime& rt, std::string name)
    : rt_(&rt), anchor_(std::make_shared<detail::Anchor>()), name_(std::move(name)) {
  anchor_->object = this;
  // Room for what most objects carry, so that a reused one seldom grows.
  behaviours_.reserve(4);
  children_.reserve(4);
  colliders_.reserve(2);
}

GameObject::~GameObject() { anchor_->object = nullptr; }

void GameObject::retire() {
  // As the destructor would: handles first, then the parts in reverse order
  // of declaration.
  anchor_->object = nullptr;
  text_.reset();
  sprite_.reset();
  colliders_.clear();
  body_.reset();
  behaviours_.clear();
  children_.clear();
  parent_ = nullptr;
}

void GameObject::reuse(std::string_view name, std::shared_ptr<detail::Anchor> anchor) {
  anchor_ = std::move(anchor);
  anchor_->object = this;
  name_.assign(name);
  tag_.clear();
  layer_ = 0;
  active_ = true;
  template_ = persistent_ = removalRequested_ = false;
  physicsDirty_ = shapesDirty_ = sizesDirty_ = false;
  builtScale_ = {};
  index_ = 0;
  listed_ = 0;
  drawChanged_ = false;
  drawListing_ = 0;
  ++layoutVersion_; // never a version a cull group saw for the old one
  serial_ = 0;
  localPos_ = {};
  localRot_ = 0.0f;
  localScale_ = {1, 1, 1};
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  rt_->untag(*this);
  tag_ = std::move(tag);
  rt_->tagged(*this);
}

void GameObject::setLayer(int layer) {
  layer_ = layer;
  if (!template_) rt_->physics().layerChanged(*this);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  const bool wasActive = activeInHierarchy();
  active_ = active;
  if (template_) return;
  hierarchyActiveChanged(wasActive);
  transformChanged(); // bodies below switch on or off with the object
}

void GameObject::hierarchyActiveChanged(bool wasActive) {
  const bool isActive = activeInHierarchy();
  if (wasActive == isActive) return;
  // Hiding and showing reach every behaviour running below here; one still
  // waiting for its awake (a scene being built) was never running.
  auto reach = [](auto& self, GameObject& o, void (Behaviour::*hook)()) -> void {
    for (auto& b : o.behaviours_)
      if (b->awoken_) ((*b).*hook)();
    for (auto* c : o.children_)
      if (c->active_) self(self, *c, hook);
  };
  reach(reach, *this, isActive ? &Behaviour::onEnable : &Behaviour::onDisable);
  if (isActive) rt_->activated(*this);
}

void GameObject::destroy() { rt_->destroy(*this); }

void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // An object cannot hang below itself.
  for (const GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;
  const bool wasActive = activeInHierarchy();
  const Vec3 wp = position();
  const float wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) {
    std::erase(parent_->children_, this);
    ++parent_->layoutVersion_;
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    ++parent_->layoutVersion_;
  }
  if (keepWorld) {
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    localRot_ = wr - (parent_ ? parent_->rotation() : 0.0f);
    localPos_ = parent_ ? parent_->toLocal(wp) : wp;
  }
  transformChanged();
  // Moving below a hidden parent hides; moving out of one shows.
  if (!template_) hierarchyActiveChanged(wasActive);
}

void GameObject::setLocalPosition(Vec3 p) {
  localPos_ = p;
  if (parent_) ++parent_->layoutVersion_;
  transformChanged();
}

void GameObject::setLocalRotation(float degrees) {
  localRot_ = degrees;
  transformChanged();
}

void GameObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  transformChanged();
}

Vec3 GameObject::toWorld(Vec3 local) const {
  // `local` is a point in this object's own space.
  const Vec3 s = lossyScale();
  const Vec3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
  return position() + rotate(scaled, rotation());
}

Vec3 GameObject::toLocal(Vec3 world) const {
  const Vec3 s = lossyScale();
  const Vec3 d = rotate(world - position(), -rotation());
  return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->toWorld(localPos_) : localPos_; }

void GameObject::setPosition(Vec3 world) {
  localPos_ = parent_ ? parent_->toLocal(world) : world;
  if (parent_) ++parent_->layoutVersion_;
  transformChanged();
}

float GameObject::rotation() const { return parent_ ? parent_->rotation() + localRot_ : localRot_; }

void GameObject::setRotation(float degrees) {
  localRot_ = degrees - (parent_ ? parent_->rotation() : 0.0f);
  transformChanged();
}

Vec3 GameObject::lossyScale() const {
  if (!parent_) return localScale_;
  const Vec3 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void GameObject::attach(std::unique_ptr<Behaviour> b) {
  b->object_ = this;
  Behaviour& ref = *b;
  behaviours_.push_back(std::move(b));
  if (!template_) rt_->behaviourAttached(ref);
}

RigidBody& GameObject::addBody(BodyType type) {
  // A body the object already has in the world (its own, or the static one
  // its shapes got) is replaced at the next step.
  if (!template_) rt_->physics().removed(*this);
  body_.emplace(type);
  markPhysicsDirty();
  return *body_;
}

Collider& GameObject::addCollider(const Collider& shape) {
  colliders_.push_back(shape);
  for (auto& c : colliders_) c.owner_ = this;
  shapesDirty_ = true; // the new shape needs its fixture
  markPhysicsDirty();
  return colliders_.back();
}

Collider* GameObject::box() {
  for (auto& c : colliders_)
    if (c.kind() == ShapeKind::Box) return &c;
  return nullptr;
}

Collider* GameObject::circle() {
  for (auto& c : colliders_)
    if (c.kind() == ShapeKind::Circle) return &c;
  return nullptr;
}

SpriteRenderer& GameObject::addSprite(SpriteId id, Color color, int order, Vec2 size) {
  sprite_ = SpriteRenderer{id, color, order, size};
  rt_->listDrawable(*this);
  lookChanged();
  return *sprite_;
}

TextMesh& GameObject::addText(TextMesh text) {
  text_ = std::move(text);
  rt_->listDrawable(*this);
  lookChanged();
  return *text_;
}

void GameObject::noteDrawChange() { rt_->drawChanged(*this); }

void GameObject::transformChanged() {
  if (template_) return;
  lookChanged();
  // Bodies follow their object whether code moved it or one of its parents.
  markPhysicsDirty();
  for (auto* c : children_) c->transformChanged();
}

void GameObject::markPhysicsDirty() {
  if (template_ || physicsDirty_) return;
  if (!body_ && colliders_.empty()) return;
  rt_->physics().markDirty(*this);
}

bool namedBy(const GameObject& o, std::string_view path) {
  const GameObject* at = &o;
  while (at) {
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (at->name() != last) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    at = at->parent();
  }
  return false;
}

} // namespace engine
