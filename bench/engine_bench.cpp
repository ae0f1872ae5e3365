// Cost of the runtime's frame: behaviours with a frame update, spawning and
// removing copies, a physics step over a full brick field, and proof that
// a steady frame allocates nothing.
#include "allocation_count.h"
#include "engine/runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using engine::BodyType;
using engine::Collider;
using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// Counts the allocations of the measured work only (the benchmark library
// allocates a little around its loop) and reports them per iteration;
// Box2D's own allocations go through malloc and are not counted.
class AllocationCounter {
public:
  explicit AllocationCounter(benchmark::State& state) : state_(state) {}
  ~AllocationCounter() {
    state_.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(total_), benchmark::Counter::kAvgIterations);
  }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  template <class Work> void measure(Work&& work) {
    const long long before = bench::allocationCount();
    work();
    total_ += bench::allocationCount() - before;
  }

private:
  benchmark::State& state_;
  long long total_ = 0;
};

// A typical frame-update behaviour: reads the clock and moves its object.
class Spinner : public engine::BehaviourOf<Spinner> {
public:
  void update(float dt) override {
    phase_ += dt;
    gameObject().setLocalRotation(phase_ * 90.0f);
  }

private:
  float phase_ = 0;
};

// A behaviour with no per-frame hook: costs nothing per frame.
class Idle : public engine::BehaviourOf<Idle> {};

// Walls around a 14 x 10 field of static bricks, with balls bouncing about.
void buildField(engine::Runtime& rt, int balls) {
  const int ballLayer = rt.physics().layer("Ball");
  rt.physics().setLayerCollision(ballLayer, ballLayer, false);
  auto wall = [&](Vec3 at, engine::Vec2 size) {
    GameObject& w = rt.create("wall");
    w.setPosition(at);
    w.addCollider(Collider::box(size));
  };
  wall({-3.2f, 0}, {0.4f, 12});
  wall({3.2f, 0}, {0.4f, 12});
  wall({0, 5.8f}, {7, 0.4f});
  wall({0, -5.8f}, {7, 0.4f});
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < 10; ++col) {
      GameObject& brick = rt.create("brick");
      brick.setTag("Brick");
      brick.setPosition({-2.7f + col * 0.6f, 5.0f - row * 0.3f});
      brick.addCollider(Collider::box({0.56f, 0.26f}));
      brick.add<Idle>();
    }
  for (int i = 0; i < balls; ++i) {
    GameObject& ball = rt.create("ball");
    ball.setTag("Ball");
    ball.setLayer(ballLayer);
    ball.setPosition({-2.0f + i * 0.9f, -4.0f});
    engine::RigidBody& body = ball.addBody(BodyType::Dynamic);
    body.setGravityScale(0);
    body.setFixedRotation(true);
    body.setInterpolate(true);
    const float a = 0.6f + 0.37f * static_cast<float>(i);
    body.setVelocity({6.0f * std::cos(a), 6.0f * std::sin(a)});
    ball.addCollider(Collider::circle(0.12f)).setMaterial({0, 1, 1});
  }
}

// ---- Frames ---------------------------------------------------------------------

void BM_FrameWithUpdaters(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < state.range(0); ++i) rt.create("spinner").add<Spinner>();
  rt.run(1.0f);
  AllocationCounter count(state);
  for (auto _ : state) count.measure([&] { rt.frame(kFrame); });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdaters)->Arg(1)->Arg(100)->Arg(1000);

void BM_SpawnAndRemove(benchmark::State& state) {
  engine::Runtime rt;
  GameObject& tmpl = rt.createTemplate("pickup");
  tmpl.addBody(BodyType::Dynamic).setGravityScale(0);
  tmpl.addCollider(Collider::box({0.4f, 0.4f})).setSensor(true);
  tmpl.addSprite(rt.sprite("pickup/star"));
  tmpl.add<Spinner>();
  rt.create("glow", &tmpl).add<Idle>();
  constexpr int kBatch = 10;
  GameObject* live[kBatch];
  AllocationCounter count(state);
  for (auto _ : state) {
    count.measure([&] {
      for (auto*& o : live) o = &rt.spawn(tmpl, {0, 0});
      rt.frame(engine::Runtime::kFixedStep); // they start and enter the world
      for (auto* o : live) o->destroy();
      rt.frame(engine::Runtime::kFixedStep); // and leave it
    });
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SpawnAndRemove);

void BM_PhysicsStep140Bricks5Balls(benchmark::State& state) {
  engine::Runtime rt;
  buildField(rt, 5);
  rt.run(1.0f);
  AllocationCounter count(state);
  // One frame of one fixed step: the step, the syncs around it and contacts.
  for (auto _ : state) count.measure([&] { rt.frame(engine::Runtime::kFixedStep); });
}
BENCHMARK(BM_PhysicsStep140Bricks5Balls);

// ---- A steady frame allocates nothing -------------------------------------------

class Ticker : public engine::BehaviourOf<Ticker> {
public:
  void start() override {
    invokeRepeating(&Ticker::Tick, 0.1f, 0.25f);
    startSequence(Pulse(gameObject().handle()));
    rt().tweens().value(gameObject(), 0, 1, 1e6f, [this](float v) { fill = v; });
  }
  void lateUpdate(float) override { fill += 0; }
  void Tick() { ++ticks; }
  static engine::Sequence Pulse(engine::ObjRef self) {
    for (;;) {
      co_await engine::Wait{0.3f};
      if (self) self->setLocalScale({1.1f, 1.1f, 1});
      co_await engine::NextFrame{};
      if (self) self->setLocalScale({1, 1, 1});
    }
  }
  int ticks = 0;
  float fill = 0;
};

void BM_SteadyFrame(benchmark::State& state) {
  engine::Runtime rt;
  auto input = std::make_unique<engine::ScriptedInput>();
  engine::ScriptedInput& script = *input;
  rt.setInputSource(std::move(input));
  buildField(rt, 5);
  for (int i = 0; i < 100; ++i) rt.create("spinner").add<Spinner>();
  rt.create("ticker").add<Ticker>();
  script.now().down(0, {270, 100}); // a finger held on the screen
  rt.run(3.0f);                     // capacities settle
  float x = 270;
  AllocationCounter count(state);
  for (auto _ : state) {
    x = x > 500 ? 40 : x + 3;
    count.measure([&] {
      script.now().move(0, {x, 100});
      rt.frame(kFrame);
    });
  }
}
BENCHMARK(BM_SteadyFrame);

} // namespace
