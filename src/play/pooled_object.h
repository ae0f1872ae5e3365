#pragma once
// Marks an object made by a pool, so that it can go back to it.
#include "engine/runtime.h"

class ObjectPool;

class PooledObject : public engine::BehaviourOf<PooledObject> {
public:
  engine::Ref<ObjectPool> pool;

  void remap(engine::Remap& m) override;
};
