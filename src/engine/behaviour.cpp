#include "engine/behaviour.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {

Runtime& Behaviour::rt() const { return object_->runtime(); }

void Behaviour::scheduleCall(void (Behaviour::*op)(), float delay, float period) {
  rt().scheduleCall(*this, op, delay, period);
}

void Behaviour::startSequence(Sequence seq) { rt().startSequence(*this, std::move(seq)); }

} // namespace engine
