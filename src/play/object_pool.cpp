/*
 * Keeps inactive objects on a stack: GetObject() pops one or makes one, and ReturnObject()
 * deactivates it and pushes it back.
 */
#include "play/object_pool.h"

#include "play/pooled_object.h"

void ObjectPool::start() {
  instances.reserve(static_cast<std::size_t>(initialSize > 0 ? initialSize : 0));
  for (std::int32_t i = 0; i < initialSize; ++i) {
    engine::GameObject* o = CreateInstance();
    if (!o) return;
    o->setActive(false);
    instances.push_back(o->handle());
  }
}

void ObjectPool::remap(engine::Remap& m) {
  for (engine::ObjRef& o : instances) m(o);
}

engine::GameObject* ObjectPool::CreateInstance() {
  if (!prefab) return nullptr;
  engine::GameObject& o = rt().spawn(*prefab, gameObject().position(), 0);
  o.add<PooledObject>().pool = self();
  o.setParent(&gameObject(), true);
  return &o;
}

engine::GameObject* ObjectPool::GetObject() {
  engine::GameObject* o = nullptr;
  if (!instances.empty()) {
    o = instances.back().get();
    instances.pop_back();
  }
  // Reached with an empty stack and also when the popped handle yields null; that handle is
  // dropped and a new object takes its place.
  if (!o) o = CreateInstance();
  if (o) o->setActive(true);
  return o;
}

void ObjectPool::ReturnObject(engine::GameObject& o) {
  o.setActive(false);
  instances.push_back(o.handle());
}

void ObjectPool::Reset() {
  // Gathered first, so that the child list is not being walked while ReturnObject() deactivates
  // its members.
  std::vector<engine::GameObject*> active;
  for (engine::GameObject* child : gameObject().children())
    if (child->activeSelf() && child->get<PooledObject>()) active.push_back(child);
  for (engine::GameObject* o : active) ReturnObject(*o);
}
