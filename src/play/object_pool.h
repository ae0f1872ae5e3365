#pragma once
// A pool of reusable objects (the score popups): made up front, handed out
// last returned first, grown on demand, never shrunk.
#include <cstdint>
#include <vector>

#include "engine/runtime.h"

class ObjectPool : public engine::BehaviourOf<ObjectPool> {
public:
  engine::ObjRef prefab;                 // the template of every object
  std::int32_t initialSize = 0;          // made when the pool starts
  std::vector<engine::ObjRef> instances; // the inactive ones, last returned on top

  void start() override;
  void remap(engine::Remap& m) override;

  // Null only when the pool has no template.
  engine::GameObject* GetObject();
  void ReturnObject(engine::GameObject& o);
  void Reset();
  engine::GameObject* CreateInstance();
};
