#pragma once
// The physics adapter over Box2D: bodies and shapes of scene objects,
// collision layers, stepping, and the contact and overlap callbacks,
// delivered after the step to the behaviours of both objects.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

class b2Body;
class b2Shape;
class b2World;

namespace engine {

class Collider;
class GameObject;
class Runtime;

class Physics {
public:
  static constexpr int kMaxLayers = 32;
  // The physics every result of the game is made with: the library and its
  // release, built with the same floating-point flags everywhere
  // (engine/box2d/box2d_2_2_adapter.h). Recordings name it; another one
  // plays the same input out differently.
  static constexpr std::string_view kVersion = "box2d-2.2.1";

  explicit Physics(Runtime& rt);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Collision layers by name; "Default" is layer 0.
  int layer(std::string_view name);
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const { return matrix_[a][b]; }
  void setGravity(Vec2 g);

  // One fixed step: transforms moved by code into bodies, the Box2D step,
  // bodies back into transforms. Contacts begun are queued.
  void step(float dt);
  // Calls the contact and overlap hooks for the contacts queued by step().
  void dispatchContacts();

  // Where to draw an object whose body interpolates, alpha in [0, 1]
  // between the last two steps.
  Vec3 drawPosition(const GameObject& o, float alpha) const;

  int bodyCount() const;
  // Whether a step would move anything: a body with speed, a pose set by
  // code and not yet taken into the world, or contacts still to report.
  bool moving() const;

  // Runtime bookkeeping.
  void markDirty(GameObject& o);
  void removed(GameObject& o);
  void layerChanged(GameObject& o);

private:
  struct Listener;
  struct Filter;
  void syncIn(GameObject& o);
  void createBody(GameObject& o);
  // `body`: the one just made for an object with shapes only; otherwise
  // found from the object.
  void buildFixtures(GameObject& o, b2Body* body = nullptr);
  // Sets a Box2D shape to a collider at an object's world scale.
  static void shapeOf(const Collider& c, Vec3 scale, b2Shape& shape);
  // New sizes for the fixtures an object has, keeping their contacts.
  void resizeFixtures(GameObject& o, b2Body* body);
  void destroyFixtures(GameObject& o);
  void syncOut();

  Runtime& rt_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::vector<std::string> layerNames_;
  std::array<std::array<bool, kMaxLayers>, kMaxLayers> matrix_;
  std::vector<GameObject*> dirty_;
  std::vector<GameObject*> moving_; // objects with a non-static body
  struct Pending {
    GameObject* a;
    GameObject* b;
    bool sensor;
  };
  std::vector<Pending> pending_;
  std::vector<Pending> dispatching_;
  GameObject* writingBack_ = nullptr;
};

} // namespace engine
