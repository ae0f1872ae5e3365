#pragma once
// A behaviour for runtime tests: every hook it receives is written to a
// shared journal as "<frame> <label>.<hook>", and a test can hang its own
// code on any hook.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public engine::BehaviourOf<Probe> {
public:
  using Action = std::function<void(Probe&)>;
  using OtherAction = std::function<void(Probe&, engine::GameObject&)>;

  Probe(Journal& journal, std::string label) : label(std::move(label)), journal_(&journal) {}

  // Writes "<frame> <label>.<what>".
  void note(const std::string& what);

  void awake() override;
  void start() override;
  void update(float dt) override;
  void fixedUpdate(float dt) override;
  void lateUpdate(float dt) override;
  void onContactBegin(engine::GameObject& other) override;
  void onOverlapBegin(engine::GameObject& other) override;
  void onDisable() override;
  void remap(engine::Remap& m) override { m(link); }
  bool animating() const override { return animate; }

  // An operation for delayed calls: notes "<label>.call".
  void Call();

  std::string label;
  // A reference that spawning re-points into the copy when it points there.
  engine::ObjRef link;
  Action onAwake, onStart, onUpdate, onFixed, onLate, onDisabled, onCall;
  OtherAction onContact, onOverlap;
  bool animate = false; // reports that its update changes things by itself
  int updates = 0;
  int fixedSteps = 0;
  float lastDt = 0;

private:
  Journal* journal_;
};

// Entries of the journal that contain `part`, in order.
Journal only(const Journal& journal, const std::string& part);

} // namespace testing_support
