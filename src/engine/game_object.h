#pragma once
// A scene object: name, tag, collision layer, active flag, a place in the
// hierarchy, a transform, and the parts and behaviours it carries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/physics_parts.h"
#include "engine/visuals.h"

namespace engine {

class Runtime;

class GameObject {
public:
  GameObject(Runtime& rt, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Runtime& runtime() const { return *rt_; }
  ObjRef handle() const { return ObjRef(anchor_); }
  // Different for every object a run makes, also where the runtime reuses
  // a removed object's memory for a new one (an address is not).
  std::uint64_t serial() const { return serial_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  // Shown and hidden. Hiding calls onDisable of the behaviours it reaches,
  // showing again their onEnable.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool isTemplate() const { return template_; }
  bool removalRequested() const { return removalRequested_; }
  // Removal takes effect at the end of the frame.
  void destroy();

  // Hierarchy. Reparenting keeps the world position, rotation and size
  // unless keepWorld is false.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Changes whenever a child joins, leaves or is moved.
  std::uint64_t layoutVersion() const { return layoutVersion_; }
  void setParent(GameObject* parent, bool keepWorld = true);

  // Transform: local values, world values derived. Rotation is in degrees
  // about the depth axis.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p);
  float localRotation() const { return localRot_; }
  void setLocalRotation(float degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 position() const;
  void setPosition(Vec3 world);
  float rotation() const;
  void setRotation(float degrees);
  Vec3 lossyScale() const;
  // Parent-space point -> world point.
  Vec3 toWorld(Vec3 local) const;
  Vec3 toLocal(Vec3 world) const;

  // Behaviours.
  template <class T, class... Args> T& add(Args&&... args);
  template <class T> T* get() const;
  template <class T> T* getInChildren() const;
  template <class T> Ref<T> ref(T* part) const { return Ref<T>(handle(), part); }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Physics parts.
  RigidBody* body() { return body_ ? &*body_ : nullptr; }
  const RigidBody* body() const { return body_ ? &*body_ : nullptr; }
  RigidBody& addBody(BodyType type);
  Collider& addCollider(const Collider& shape);
  std::vector<Collider>& colliders() { return colliders_; }
  const std::vector<Collider>& colliders() const { return colliders_; }
  // First shape of the kind, or null.
  Collider* box();
  Collider* circle();

  // Visual parts. Reaching one for writing tells the runtime the object's
  // look may change (Runtime::drawChanges()): write through the pointer
  // in the frame it was taken, never through one kept from an earlier frame.
  SpriteRenderer* sprite() {
    lookChanged();
    return sprite_ ? &*sprite_ : nullptr;
  }
  const SpriteRenderer* sprite() const { return sprite_ ? &*sprite_ : nullptr; }
  SpriteRenderer& addSprite(SpriteId id, Color color = {}, int order = 0, Vec2 size = {1, 1});
  TextMesh* text() {
    lookChanged();
    return text_ ? &*text_ : nullptr;
  }
  const TextMesh* text() const { return text_ ? &*text_ : nullptr; }
  TextMesh& addText(TextMesh text);
  // Place in the order the drawn objects were listed in (Runtime::drawables()).
  std::uint64_t drawListing() const { return drawListing_; }

private:
  friend class Runtime;
  friend class Physics;
  friend class Collider;
  void attach(std::unique_ptr<Behaviour> b);
  // The removed object's memory made into a fresh object of that name,
  // as the constructor makes one (the runtime keeps removed objects for
  // the copies spawned in play, so that spawning allocates nothing). The
  // anchor is one no handle holds.
  void reuse(std::string_view name, std::shared_ptr<detail::Anchor> anchor);
  // Its removal took effect: the behaviours and parts go, the memory stays.
  void retire();
  // Calls the hooks of showing or hiding when activeInHierarchy() changed.
  void hierarchyActiveChanged(bool wasActive);
  void transformChanged();
  void markPhysicsDirty();
  // A drawn object's look may change: noted once until the changes are taken.
  void lookChanged() {
    if ((listed_ & kListedDrawable) && !drawChanged_) noteDrawChange();
  }
  void noteDrawChange();

  Runtime* rt_;
  std::shared_ptr<detail::Anchor> anchor_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool active_ = true;
  bool template_ = false;
  bool persistent_ = false;
  bool removalRequested_ = false;
  bool physicsDirty_ = false; // queued for the next transform-to-body sync
  bool shapesDirty_ = false;  // fixtures must be rebuilt
  bool sizesDirty_ = false;   // fixtures keep their shapes at a new size
  Vec2 builtScale_{};         // scale the fixtures were built at
  std::size_t index_ = 0;     // slot in the runtime's object list
  // In the runtime's lists of drawables and canvases.
  static constexpr std::uint8_t kListedDrawable = 1, kListedCanvas = 2;
  std::uint8_t listed_ = 0;
  bool drawChanged_ = false; // in the runtime's draw changes (or none are kept)
  std::uint64_t drawListing_ = 0;
  // Changes whenever a child joins, leaves or is moved (cull groups index
  // their children by it).
  std::uint64_t layoutVersion_ = 0;
  std::uint64_t serial_ = 0;

  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPos_{};
  float localRot_ = 0.0f;
  Vec3 localScale_{1, 1, 1};

  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::optional<RigidBody> body_;
  std::vector<Collider> colliders_;
  std::optional<SpriteRenderer> sprite_;
  std::optional<TextMesh> text_;
};

template <class T, class... Args> T& GameObject::add(Args&&... args) {
  auto b = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *b;
  attach(std::move(b));
  return ref;
}

template <class T> T* GameObject::get() const {
  if constexpr (std::is_base_of_v<BehaviourOf<T>, T>) {
    // A concrete behaviour class: compare classes (none derives from one).
    const void* key = T::kindKey();
    for (const auto& b : behaviours_)
      if (b->kind() == key) return static_cast<T*>(b.get());
  } else {
    for (const auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
  }
  return nullptr;
}

template <class T> T* GameObject::getInChildren() const {
  if (auto* t = get<T>()) return t;
  for (auto* c : children_)
    if (auto* t = c->getInChildren<T>()) return t;
  return nullptr;
}

template <class T> Ref<T> BehaviourOf<T>::self() const {
  return Ref<T>(gameObject().handle(), const_cast<T*>(static_cast<const T*>(this)));
}

// Whether the object's own name and its parents' end with the path "A/B"
// (a script's and a test's way of naming one object among namesakes).
bool namedBy(const GameObject& o, std::string_view path);

} // namespace engine
