/*
 * Carries the link to the pool through a remap.
 */
#include "play/pooled_object.h"

#include "play/object_pool.h"

void PooledObject::remap(engine::Remap& m) { m(pool); }
