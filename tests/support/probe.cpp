/*
 * Journals the hooks a Probe receives and then runs the test's own action, if one is set. The
 * entry is written before the action, so whatever the action sets off appears after the hook that
 * caused it.
 */
#include "support/probe.h"

namespace testing_support {

void Probe::note(const std::string& what) {
  journal_->push_back(std::to_string(rt().frameCount()) + " " + label + "." + what);
}

void Probe::awake() {
  note("awake");
  if (onAwake) onAwake(*this);
}

void Probe::start() {
  note("start");
  if (onStart) onStart(*this);
}

void Probe::update(float dt) {
  // Counted before the action, so onUpdate sees 1 on the first update.
  ++updates;
  lastDt = dt;
  note("update");
  if (onUpdate) onUpdate(*this);
}

void Probe::fixedUpdate(float) {
  ++fixedSteps;
  note("fixed");
  if (onFixed) onFixed(*this);
}

void Probe::lateUpdate(float) {
  note("late");
  if (onLate) onLate(*this);
}

void Probe::onContactBegin(engine::GameObject& other) {
  note("contact:" + other.name());
  if (onContact) onContact(*this, other);
}

void Probe::onOverlapBegin(engine::GameObject& other) {
  note("overlap:" + other.name());
  if (onOverlap) onOverlap(*this, other);
}

void Probe::onDisable() {
  note("disable");
  if (onDisabled) onDisabled(*this);
}

void Probe::Call() {
  note("call");
  if (onCall) onCall(*this);
}

// Matches any substring: "a.call" also keeps "3 ba.call".
Journal only(const Journal& journal, const std::string& part) {
  Journal out;
  for (const auto& e : journal)
    if (e.find(part) != std::string::npos) out.push_back(e);
  return out;
}

} // namespace testing_support
